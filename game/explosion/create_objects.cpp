/*
 * Builds the black texture on start, replacing one that content may have set in the field.
 */
#include "game/explosion/create_objects.h"

namespace qv {

ENG_REGISTER(CreateObjects) {
    b.field("generateOwnObjects", &CreateObjects::generateOwnObjects)
        .field("howManyDrawCalls", &CreateObjects::howManyDrawCalls)
        .field("yourObjects", &CreateObjects::yourObjects)
        .field("deactivateForWindows", &CreateObjects::deactivateForWindows)
        .field("blackTexture", &CreateObjects::blackTexture);
}

void CreateObjects::start() {
    blackTexture = std::make_shared<eng::Texture>(1, 1);
    blackTexture->setPixel(0, 0, eng::Color::black());
    // setPixel only changes the CPU copy and marks the rectangle as pending; this sends it.
    blackTexture->apply();
}

}  // namespace qv
