#pragma once
// The banners as the SDK's test banners: a white band with a thin border, "Test Ad", the size
// and the unit id, drawn in display pixels where the SDK puts them, in front of everything the
// app draws and under the full-screen ad. A tap on one goes to the ads system as a click.
// The ads system puts it on an object of its own once a banner is visible.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/texture.h"

namespace eng::ads {

class AdBannerView : public Component {
    ENG_COMPONENT(AdBannerView, Component)
public:
    static constexpr int kDepth = -1999999999;
    void onGUI() override;

private:
    std::shared_ptr<Texture> white_ = std::make_shared<Texture>(1, 1, Color::white());
};

}  // namespace eng::ads
