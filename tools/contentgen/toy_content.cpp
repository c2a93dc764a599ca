/*
 * Writes the generated toy files to the output: for each toy its mesh, palette texture, album
 * pictures, animation clips, animator and voices, then the shared animators once. The id built
 * from the toy number prefixes the per-toy file names, apart from the silhouettes.
 */
#include "album_pictures.h"
#include "animations.h"
#include "generate.h"
#include "sounds.h"
#include "toys.h"

namespace contentgen {

namespace {
// The cast matters: std::tolower is undefined for a negative char value.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

void writeToys(OutputFiles& out) {
    for (int n = 1; n <= kToyCount; ++n) {
        std::string id = "toy_" + twoDigits(n);
        MeshData mesh = toyMesh(n);
        Image palette = paletteTexture(mesh);
        out.text("meshes/" + id + ".mesh", meshFileBytes(mesh));
        out.png("textures/" + id + "_palette.png", palette);
        // Kept in a variable because the picture and, for every sixth toy, the silhouette both use
        // it.
        const Image toy = albumToy(n);
        out.png("album/" + id + ".png", albumPicture(n, toy));
        // One silhouette per album page, of its first toy.
        if ((n - 1) % 6 == 0)
            out.png("album/silhouette_" + twoDigits(n) + ".png", albumSilhouette(toy));
        for (const std::string& clip : toyClipNames(n))
            out.text("animations/" + id + "_" + lower(clip) + ".json", toyClipJson(n, clip));
        out.text("animators/" + id + ".json", toyAnimatorJson(n));
        for (int v = 0; v < kToyVoiceCount; ++v)
            out.sound("sounds/toys/" + id + "_" + std::to_string(v + 1) + ".ogg", toyVoice(n, v));
        out.sound("sounds/album/" + id + ".ogg", albumVoice(n));
    }
    out.text("animators/capsule.json", capsuleAnimatorJson());
    out.text("animators/egg.json", eggAnimatorJson());
    out.text("animators/rotate_button.json", rotateButtonAnimatorJson());
}

}  // namespace contentgen
