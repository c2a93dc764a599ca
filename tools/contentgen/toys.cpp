/*
 * Builds the toy models from simple solids and holds the per-family names, pages and colours.
 * toyMesh maps a number to a family, and that family's builder adds ellipsoids, cones and capsules
 * to one MeshBuilder, whose mesh is then taken. In the models y is up, the ground is near 0 and
 * faces look along -z. Looks are derived from the number by remainders and, for cats and dogs, by
 * seeded random draws, so changing a formula or a table length restyles existing toys.
 */
#include "toys.h"

#include <cmath>

#include "rng.h"

namespace contentgen {

namespace {

constexpr float kPi = 3.14159265f;
using glm::vec3;

const Rgba kEyeWhite(1, 1, 1, 1);
const Rgba kPupil = hex(0x1B1B2F);
const Rgba kBlush = hex(0xFF8FA3);
const Rgba kPink = hex(0xFF9EB5);
const Rgba kToothWhite = hex(0xFFFDF5);

glm::quat turnY(float degrees) {
    return glm::angleAxis(glm::radians(degrees), vec3(0, 1, 0));
}
glm::quat turnZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), vec3(0, 0, 1));
}
glm::quat turnX(float degrees) {
    return glm::angleAxis(glm::radians(degrees), vec3(1, 0, 0));
}

// A big cartoon eye looking along -z: white, coloured iris, pupil and a sparkle.
void eye(MeshBuilder& b, vec3 at, float size, const Rgba& iris) {
    // Each smaller layer is pushed further along -z so that it shows through the one behind. In
    // units of size, the fronts lie at 0.55 for the white, 0.72 for the iris, 0.8 for the pupil
    // and 0.92 for the sparkle.
    b.ellipsoid(at, vec3(size, size * 1.15f, size * 0.55f), kEyeWhite);
    b.ellipsoid(at + vec3(0, -size * 0.1f, -size * 0.42f),
                vec3(size * 0.68f, size * 0.8f, size * 0.3f), iris);
    b.ellipsoid(at + vec3(0, -size * 0.1f, -size * 0.6f),
                vec3(size * 0.4f, size * 0.48f, size * 0.2f), kPupil);
    b.sphere(at + vec3(-size * 0.28f, size * 0.25f, -size * 0.72f), size * 0.2f, kEyeWhite);
}

// A smile of three short strokes under a point on a face.
void smile(MeshBuilder& b, vec3 at, float width, const Rgba& colour) {
    // Both strokes share the middle point, so they join without a gap. For a width of 0.5 the
    // corners are 0.175 above `at` and the middle is 0.075 below it, slightly nearer the viewer.
    vec3 l = at + vec3(-width, width * 0.35f, 0), m = at + vec3(0, -width * 0.15f, -width * 0.1f),
         r = at + vec3(width, width * 0.35f, 0);
    b.capsule(l, m, width * 0.16f, colour);
    b.capsule(m, r, width * 0.16f, colour);
}

void blush(MeshBuilder& b, vec3 at) {
    b.ellipsoid(at, vec3(0.45f, 0.28f, 0.12f), kBlush);
}

// A tail or mane of capsules through the given points.
void chain(MeshBuilder& b, std::initializer_list<vec3> points, float r0, float r1,
           const Rgba& colour) {
    std::vector<vec3> p(points);
    // Draws one capsule per pair of neighbouring points, so an empty or one-point list draws
    // nothing.
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        // The radius is constant within a segment and steps from r0 to r1 over the chain. Five
        // points give four segments with t = 0, 1/3, 2/3 and 1; with two points the max avoids
        // dividing by zero, and the single segment keeps r0.
        float t = static_cast<float>(i) / std::max<size_t>(1, p.size() - 2);
        b.capsule(p[i], p[i + 1], r0 + (r1 - r0) * t, colour);
    }
}

// ---- cats and dogs: sitting, facing the viewer ----

struct PetLook {
    // accessory is a colour, while accessory_ below selects which piece is worn.
    Rgba fur, belly, patch, iris, accessory;
    int pattern;     // 0 plain, 1 stripes, 2 patches, 3 socks
    int accessory_;  // 0 none, 1 bow, 2 collar with bell, 3 bandana
};

// The body is the same for cats and dogs; differences between the two live in the head functions,
// which also add the tail.
void petBody(MeshBuilder& b, const PetLook& k) {
    b.ellipsoid({0, 2.6f, 0.2f}, {2.3f, 2.4f, 2.1f}, k.fur);
    // The belly has to stick out of the body to be seen: its front reaches z = -2.1, the body's
    // only -1.9.
    b.ellipsoid({0, 2.4f, -1.1f}, {1.5f, 1.8f, 1.0f}, k.belly);
    for (int s = -1; s <= 1; s += 2) {
        // Only the front paws take the sock colour; the hind paws below keep the fur colour.
        Rgba paw = k.pattern == 3 ? k.belly : k.fur;
        b.ellipsoid({s * 1.05f, 0.55f, -1.25f}, {0.75f, 0.6f, 0.95f}, paw);
        b.ellipsoid({s * 1.8f, 0.6f, 0.6f}, {0.8f, 0.65f, 1.1f}, k.fur);
    }
    if (k.pattern == 1)
        for (int i = 0; i < 3; ++i)
            b.ellipsoid({0, 3.6f - i * 0.9f, 1.6f}, {2.0f - i * 0.1f, 0.22f, 0.9f}, k.patch,
                        turnX(-20));
    if (k.pattern == 2) {
        b.ellipsoid({1.2f, 3.2f, 0.9f}, {1.2f, 1.1f, 1.2f}, k.patch);
        b.ellipsoid({-1.3f, 1.8f, 0.5f}, {1.0f, 0.9f, 1.1f}, k.patch);
    }
}

// Adds what cat and dog heads share. The face parts follow the head centre c, but the collar and
// bandana use fixed neck positions because both animals have the same body. Accessory 1 is left to
// the callers, as each animal wears a different piece for it.
void petHeadCommon(MeshBuilder& b, const PetLook& k, vec3 c) {
    eye(b, c + vec3(-1.15f, 0.35f, -2.25f), 0.72f, k.iris);
    eye(b, c + vec3(1.15f, 0.35f, -2.25f), 0.72f, k.iris);
    blush(b, c + vec3(-1.9f, -0.55f, -2.05f));
    blush(b, c + vec3(1.9f, -0.55f, -2.05f));
    if (k.accessory_ == 2) {
        b.cylinder({0, 4.45f, 0.2f}, {0, 4.85f, 0.2f}, 1.75f, 1.75f, k.accessory, 20);
        b.sphere({0, 4.35f, -1.6f}, 0.38f, hex(0xFFD23F));
    } else if (k.accessory_ == 3) {
        b.cylinder({0, 4.2f, 0.3f}, {0, 4.75f, 0.3f}, 1.9f, 1.6f, k.accessory, 20);
        // A cone narrowing to a point downwards forms the hanging front corner of the bandana.
        b.cylinder({0, 4.3f, -1.45f}, {0, 3.3f, -1.7f}, 0.8f, 0.f, k.accessory, 10);
    }
}

// Also adds the bow and the tail. The tail is the only part here that uses rng.
void catHead(MeshBuilder& b, const PetLook& k, Rng& rng) {
    vec3 c(0, 6.4f, -0.1f);
    b.ellipsoid(c, {3.1f, 2.65f, 2.6f}, k.fur);
    b.ellipsoid(c + vec3(0, -0.85f, -1.9f), {1.35f, 0.85f, 0.8f}, k.belly);
    for (int s = -1; s <= 1; s += 2) {
        vec3 base = c + vec3(s * 1.75f, 1.7f, 0.1f);
        b.cylinder(base, base + vec3(s * 0.75f, 1.9f, 0), 1.0f, 0.f, k.fur, 12);
        // The pink inner ear is moved 0.35 towards the viewer; placed on the same axis as the
        // wider outer cone it would be hidden inside it.
        b.cylinder(base + vec3(0, 0.1f, -0.35f), base + vec3(s * 0.6f, 1.5f, -0.35f), 0.6f, 0.f,
                   kPink, 10);
        // Three whiskers per side, 0.25 apart in height at the root and 0.5 apart at the tip, so
        // they fan out.
        for (int w = -1; w <= 1; ++w)
            b.cylinder(c + vec3(s * 0.9f, -0.8f + w * 0.25f, -2.45f),
                       c + vec3(s * 3.3f, -0.6f + w * 0.5f, -2.1f), 0.05f, 0.04f, kPupil, 5);
    }
    if (k.pattern == 1)
        for (int i = -1; i <= 1; ++i)
            b.ellipsoid(c + vec3(i * 0.7f, 2.35f, -0.6f), {0.2f, 0.55f, 0.5f}, k.patch, turnX(30));
    if (k.pattern == 2) b.ellipsoid(c + vec3(1.4f, 1.1f, -1.2f), {1.1f, 0.9f, 1.0f}, k.patch);
    b.ellipsoid(c + vec3(0, -0.45f, -2.55f), {0.38f, 0.26f, 0.22f}, kPink);
    smile(b, c + vec3(0, -1.05f, -2.55f), 0.45f, kPupil);
    petHeadCommon(b, k, c);
    if (k.accessory_ == 1) {
        vec3 bow = c + vec3(-1.9f, 2.0f, -0.6f);
        // The two loops are tilted in opposite directions, with a sphere as the knot where they
        // meet.
        b.ellipsoid(bow + vec3(-0.55f, 0, 0), {0.6f, 0.4f, 0.25f}, k.accessory, turnZ(20));
        b.ellipsoid(bow + vec3(0.55f, 0, 0), {0.6f, 0.4f, 0.25f}, k.accessory, turnZ(-20));
        b.sphere(bow, 0.25f, k.accessory);
    }
    // The draw moves only the third and fourth points sideways, so the tail's root and tip stay in
    // place while its bend varies.
    float curl = rng.range(-0.8f, 0.8f);
    chain(b,
          {{0.4f, 1.2f, 2.0f},
           {1.4f, 2.2f, 2.9f},
           {1.8f + curl, 3.8f, 3.2f},
           {1.2f + curl, 5.2f, 3.0f},
           {0.4f, 5.6f, 2.6f}},
          0.45f, 0.38f, k.fur);
}

// Like catHead, but accessory 1 is a pointed hat here, and the single random draw decides the
// shape of the ears.
void dogHead(MeshBuilder& b, const PetLook& k, Rng& rng) {
    vec3 c(0, 6.3f, -0.1f);
    b.ellipsoid(c, {2.9f, 2.6f, 2.5f}, k.fur);
    b.ellipsoid(c + vec3(0, -0.9f, -2.0f), {1.5f, 1.05f, 1.1f}, k.belly);
    b.ellipsoid(c + vec3(0, -0.35f, -3.05f), {0.6f, 0.45f, 0.35f}, kPupil);
    b.ellipsoid(c + vec3(0, -1.85f, -2.5f), {0.45f, 0.55f, 0.2f}, hex(0xFF6B81), turnX(-25));
    smile(b, c + vec3(0, -1.35f, -2.95f), 0.5f, kPupil);
    // Drawn once before the loop so that both ears match: upright blunt cones below 0.4, otherwise
    // long hanging ellipsoids.
    bool perky = rng.unit() < 0.4f;
    for (int s = -1; s <= 1; s += 2) {
        if (perky) {
            vec3 base = c + vec3(s * 1.6f, 1.9f, 0.2f);
            b.cylinder(base, base + vec3(s * 0.5f, 1.6f, 0), 0.9f, 0.15f, k.patch, 12);
        } else {
            // Multiplying the angle by s mirrors the tilt, so the two ears lean symmetrically.
            b.ellipsoid(c + vec3(s * 2.75f, -0.4f, 0.1f), {0.75f, 1.9f, 1.0f}, k.patch,
                        turnZ(s * -18.f));
        }
    }
    if (k.pattern == 2) b.ellipsoid(c + vec3(-1.1f, 0.8f, -1.7f), {1.0f, 0.9f, 0.8f}, k.patch);
    petHeadCommon(b, k, c);
    if (k.accessory_ == 1)
        b.cylinder(c + vec3(0, 2.3f, 0), c + vec3(0, 3.2f, 0), 1.0f, 0.f, k.accessory, 14);
    chain(b, {{0, 1.6f, 2.1f}, {0.2f, 2.6f, 3.1f}, {0.3f, 3.8f, 3.4f}}, 0.5f, 0.42f, k.fur);
}

// Derives colours and markings from the toy number. It uses its own Rng, so a change to the draws
// here leaves the ear and tail draws of buildPet unaffected.
PetLook petLook(int number, bool dog) {
    static const uint32_t catFur[] = {0xFFA040, 0xB0B5C0, 0x3A3A48, 0xFFF4E6,
                                      0xFFB6C8, 0xC5A3FF, 0xF2C57C, 0x8FD3FF};
    static const uint32_t dogFur[] = {0xD9A066, 0xFFF4E6, 0x8B5A3C, 0xF5D7A1, 0xA7A7A7, 0xFFC9A8};
    static const uint32_t irises[] = {0x43AA8B, 0x277DA1, 0xF9A826, 0x7B2CBF, 0x3A86FF, 0x6A994E};
    static const uint32_t extras[] = {0xFF006E, 0x3A86FF, 0xFFBE0B, 0x8338EC, 0xFB5607, 0x06D6A0};
    Rng rng(static_cast<uint64_t>(number) * 17);
    PetLook k;
    // The remainders match the table lengths, 6 for dogs and 8 for cats, and must change with
    // them.
    k.fur = hex(dog ? dogFur[number % 6] : catFur[number % 8]);
    k.belly = mix(k.fur, Rgba(1, 1, 1, 1), 0.6f);
    // Dogs use a factor of 0.6 for their markings. Cats use 0.7 for odd numbers and 1.25 for even
    // ones.
    k.patch = dog ? shade(k.fur, 0.6f) : shade(k.fur, number % 2 ? 0.7f : 1.25f);
    // 5 and 7 share no factor with the table length 6, so six consecutive numbers run through all
    // the irises and all the accessory colours.
    k.iris = hex(irises[(number * 5) % 6]);
    k.accessory = hex(extras[(number * 7) % 6]);
    k.pattern = (number + rng.below(2)) % 4;
    // Cycles through the four choices: toy 1 gets accessory 1, toy 4 gets none.
    k.accessory_ = number % 4;
    return k;
}

// petLook seeds separately with the same number, while this Rng goes to the head function only.
void buildPet(MeshBuilder& b, int number, bool dog) {
    Rng rng(static_cast<uint64_t>(number) * 101);
    PetLook k = petLook(number, dog);
    petBody(b, k);
    if (dog)
        dogHead(b, k, rng);
    else
        catHead(b, k, rng);
}

// ---- humans: big head on a little body ----

void buildHuman(MeshBuilder& b, int number) {
    static const uint32_t skins[] = {0xFFDBC1, 0xF1C27D, 0xC68642, 0x8D5524, 0xFFE0BD};
    static const uint32_t hairs[] = {0x4B2E1E, 0xF4D35E, 0xE4572E, 0x1B1B1B,
                                     0xB5651D, 0xFF70A6, 0x7B2CBF, 0xF5F5F5};
    static const uint32_t clothes[] = {0xE63946, 0x3A86FF, 0x06D6A0, 0xFFBE0B, 0x8338EC,
                                       0xFB5607, 0xFF006E, 0x2EC4F1, 0x90BE6D};
    // Toys 7 to 30 are people, so i runs from 0 to 23. A number below 7 would make the table
    // indices negative.
    int i = number - 7;
    // The steps 3 and 5 share no factor with the lengths 5 and 8, so every skin and hair colour
    // gets used, in cycles of different length that keep varying the pairing.
    Rgba skin = hex(skins[(i * 3) % 5]), hair = hex(hairs[(i * 5 + 1) % 8]);
    Rgba shirt = hex(clothes[i % 9]), pants = hex(clothes[(i * 4 + 3) % 9]);
    Rgba shoes = hex(i % 2 ? 0x3D2C8D : 0x1B1B2F), extra = hex(clothes[(i * 7 + 5) % 9]);
    // Every third person, starting with toy 8, wears a dress, which also leaves the legs in skin
    // colour.
    bool dress = i % 3 == 1;
    // Since 7 leaves remainder 1 when divided by 6, this simply cycles through styles 0 to 5.
    // Style 0 adds nothing to the basic hair.
    int hairStyle = (i * 7) % 6;
    // Two ways lead to no hat: i % 5 == 2, or a formula result of 0. For example i = 1 gives 3,
    // the cap, and i = 5 gives (15 + 1) % 7 = 2, the crown.
    int hat = i % 5 == 2 ? 0 : (i * 3 + i / 5) % 7;
    // Legs, shoes.
    for (int s = -1; s <= 1; s += 2) {
        b.capsule({s * 0.65f, 0.6f, 0}, {s * 0.65f, 2.2f, 0}, 0.5f, dress ? skin : pants);
        b.ellipsoid({s * 0.7f, 0.35f, -0.3f}, {0.6f, 0.4f, 0.85f}, shoes);
    }
    // Body.
    if (dress)
        b.cylinder({0, 1.8f, 0}, {0, 4.9f, 0}, 2.1f, 1.15f, shirt, 20);
    else
        b.ellipsoid({0, 3.5f, 0}, {1.7f, 1.65f, 1.35f}, shirt);
    b.ellipsoid({0, 3.6f, -1.2f}, {0.4f, 0.4f, 0.2f}, extra);  // a button / badge
    float wave = (i % 4 == 0) ? 1.f : 0.f;                     // some wave one hand
    for (int s = -1; s <= 1; s += 2) {
        vec3 shoulder(s * 1.55f, 4.5f, 0);
        // Only the hand on the +x side is raised, to 6.3, well above the shoulder at 4.5. With i %
        // 4 == 0 this applies to toys 7, 11, 15 and so on.
        vec3 hand = s > 0 && wave > 0 ? vec3(2.6f, 6.3f, -0.3f) : vec3(s * 2.35f, 2.8f, -0.4f);
        b.capsule(shoulder, hand, 0.42f, shirt);
        b.sphere(hand, 0.55f, skin);
    }
    // Head and face.
    vec3 c(0, 7.1f, 0);
    // The hair sizes below are multiples of r, but many offsets on the face are plain numbers, so
    // changing r alone would leave eyes, nose and mouth at the wrong depth.
    const float r = 2.6f;
    b.ellipsoid(c, {r, r * 0.95f, r * 0.95f}, skin);
    for (int s = -1; s <= 1; s += 2) {
        b.sphere(c + vec3(s * r, -0.1f, 0), 0.5f, skin);
        b.ellipsoid(c + vec3(s * 0.85f, 0.15f, -2.25f), {0.38f, 0.52f, 0.25f}, kPupil);
        // The sparkle is shifted by -0.12 in both eyes rather than mirrored, as if one light lit
        // them both.
        b.sphere(c + vec3(s * 0.85f - 0.12f, 0.35f, -2.45f), 0.13f, kEyeWhite);
        blush(b, c + vec3(s * 1.55f, -0.55f, -1.95f));
    }
    b.sphere(c + vec3(0, -0.35f, -2.5f), 0.26f, shade(skin, 0.92f));
    smile(b, c + vec3(0, -1.05f, -2.3f), 0.55f, hex(0xC9184A));
    // Hair.
    vec3 cap = c + vec3(0, 0.55f, 0.4f);
    b.ellipsoid(cap, {r * 1.05f, r * 0.85f, r * 0.98f}, hair);
    b.ellipsoid(c + vec3(0, 1.55f, -1.6f), {r * 0.85f, 0.6f, 0.7f}, hair, turnX(-15));
    switch (hairStyle) {
        case 1:
            for (int s = -1; s <= 1; s += 2) {
                b.sphere(c + vec3(s * 2.9f, 0.3f, 0.6f), 0.95f, hair);
                b.sphere(c + vec3(s * 2.5f, 1.1f, 0.4f), 0.35f, extra);
            }
            break;
        case 2:
            b.sphere(c + vec3(0, 2.9f, 0.5f), 1.05f, hair);
            break;
        case 3:
            // Six spikes in a fan: the angles are -60, -36, -12, 12, 36 and 60 degrees from the
            // upright middle.
            for (int k = 0; k < 6; ++k) {
                float a = -60.f + k * 24.f;
                vec3 base = c + vec3(std::sin(glm::radians(a)) * 1.6f, 1.9f,
                                     0.3f + std::cos(glm::radians(a)) * 0.2f);
                b.cylinder(base, base + vec3(std::sin(glm::radians(a)) * 1.0f, 1.5f, 0.2f), 0.55f,
                           0.f, hair, 8);
            }
            break;
        case 4:
            b.ellipsoid(c + vec3(0, -0.9f, 1.3f), {r * 1.0f, r * 1.1f, 1.3f}, hair);
            break;
        case 5:
            // Nine curls in a ring around the head. The sin(a * 2) term makes their height rise
            // and fall twice per turn, by 0.3 each way.
            for (int k = 0; k < 9; ++k) {
                float a = 2 * kPi * k / 9;
                b.sphere(c + vec3(std::cos(a) * 2.1f, 1.6f + std::sin(a * 2) * 0.3f,
                                  std::sin(a) * 2.0f + 0.3f),
                         0.9f, hair);
            }
            break;
        default:
            break;
    }
    // Hats.
    vec3 top = c + vec3(0, 2.1f, 0.3f);
    switch (hat) {
        case 1:  // party hat with pom-pom
            b.cylinder(top, top + vec3(0, 3.0f, 0), 1.5f, 0.f, extra, 16);
            b.sphere(top + vec3(0, 3.1f, 0), 0.45f, hex(0xFFFFFF));
            break;
        case 2:  // crown
            b.cylinder(top, top + vec3(0, 0.9f, 0), 1.6f, 1.7f, hex(0xFFC300), 18);
            // Five small cones stand on the upper edge of the band, at radius 1.5, just inside its
            // top radius of 1.7.
            for (int k = 0; k < 5; ++k) {
                float a = 2 * kPi * k / 5;
                vec3 p = top + vec3(std::cos(a) * 1.5f, 0.9f, std::sin(a) * 1.5f);
                b.cylinder(p, p + vec3(0, 0.8f, 0), 0.35f, 0.f, hex(0xFFC300), 8);
            }
            b.sphere(top + vec3(0, 0.45f, -1.65f), 0.3f, hex(0xE63946));
            break;
        case 3:  // cap with visor
            b.ellipsoid(top + vec3(0, -0.3f, 0), {2.5f, 1.3f, 2.5f}, extra);
            b.ellipsoid(top + vec3(0, -0.65f, -2.3f), {1.6f, 0.15f, 1.2f}, extra);
            break;
        case 4:  // top hat
            b.cylinder(top + vec3(0, -0.2f, 0), top + vec3(0, 0, 0), 2.6f, 2.6f, hex(0x2B2D42), 20);
            b.cylinder(top, top + vec3(0, 2.4f, 0), 1.6f, 1.7f, hex(0x2B2D42), 18);
            // The ribbon's radius of 1.65 is slightly more than the hat has at this height, about
            // 1.61 to 1.63; otherwise the hat would cover it.
            b.cylinder(top + vec3(0, 0.2f, 0), top + vec3(0, 0.6f, 0), 1.65f, 1.65f, extra, 18);
            break;
        case 5:  // beanie with pom-pom
            b.ellipsoid(top + vec3(0, -0.2f, 0), {2.55f, 1.6f, 2.55f}, extra);
            b.sphere(top + vec3(0, 1.5f, 0), 0.7f, hex(0xFFFFFF));
            break;
        case 6:  // flower
            // The petals circle in the x-y plane so that the flower faces the viewer. It is placed
            // from the head centre c, at the side of the hair, not from top.
            for (int k = 0; k < 5; ++k) {
                float a = 2 * kPi * k / 5;
                b.sphere(c + vec3(-1.9f + std::cos(a) * 0.45f, 1.9f + std::sin(a) * 0.45f, -1.1f),
                         0.4f, extra);
            }
            // The middle is 0.25 nearer the viewer than the petals, which keeps it visible.
            b.sphere(c + vec3(-1.9f, 1.9f, -1.35f), 0.3f, hex(0xFFD23F));
            break;
        default:
            break;
    }
}

// ---- horses: side view, head turned to the viewer ----

void buildHorse(MeshBuilder& b, int number) {
    // One row per horse. horn also switches the mane, forelock and tail to rainbow colours.
    struct Coat {
        uint32_t body, mane, hoof;
        bool horn, spots;
    };
    static const Coat coats[] = {
        {0xA0522D, 0x3B2314, 0x3B2314, false, false}, {0xFFFFFF, 0xFF70A6, 0xC9A227, true, false},
        {0x3A3A48, 0xF5F5F5, 0x1B1B1B, false, false}, {0xF2C57C, 0xFFF4E6, 0x8B5A3C, false, false},
        {0xC0C4CC, 0x5C5C6E, 0x2B2B2B, false, true},  {0xFFB6D9, 0x8338EC, 0xFFD23F, true, false}};
    // Toys 31 to 36 take the six coats in order. Numbers below 31 would give a negative index.
    const Coat& k = coats[(number - 31) % 6];
    Rgba body = hex(k.body), mane = hex(k.mane), hoof = hex(k.hoof),
         muzzle = mix(body, hex(0xFFE4E1), 0.45f);
    b.ellipsoid({0.3f, 4.3f, 0}, {3.1f, 1.9f, 1.7f}, body);
    for (int fx = -1; fx <= 1; fx += 2)
        for (int fz = -1; fz <= 1; fz += 2) {
            // The four legs stand 1.9 before and behind the body's centre at x = 0.3, with their
            // tops inside the body so that no joint shows.
            vec3 top(fx * 1.9f + 0.3f, 3.5f, fz * 0.85f);
            b.cylinder(top, {top.x, 0.6f, top.z}, 0.55f, 0.48f, body, 12);
            // The leg ends at 0.6 and the hoof reaches 0.65, an overlap that leaves no gap.
            b.cylinder({top.x, 0, top.z}, {top.x, 0.65f, top.z}, 0.6f, 0.55f, hoof, 12);
        }
    // The spots lie at negative z only, the side turned to the viewer, alternating between two
    // heights.
    if (k.spots)
        for (int i = 0; i < 6; ++i)
            b.ellipsoid({-1.5f + i * 0.75f, 4.6f + (i % 2) * 0.6f, -1.45f}, {0.45f, 0.4f, 0.2f},
                        shade(body, 0.75f));
    // Neck and head; the head is large and looks at the viewer.
    b.cylinder({-2.0f, 4.8f, 0}, {-3.0f, 7.3f, -0.4f}, 1.2f, 1.0f, body, 14);
    // Head parts are placed relative to h, so the head moves as a whole, but the neck end and the
    // mane use fixed coordinates and need adjusting with it.
    vec3 h(-3.2f, 8.2f, -0.7f);
    b.ellipsoid(h, {1.75f, 1.6f, 1.6f}, body);
    b.ellipsoid(h + vec3(-0.3f, -1.1f, -1.2f), {1.25f, 0.95f, 1.0f}, muzzle);
    for (int s = -1; s <= 1; s += 2) {
        b.ellipsoid(h + vec3(-0.3f + s * 0.45f, -1.05f, -2.15f), {0.18f, 0.14f, 0.1f},
                    shade(muzzle, 0.5f));
        eye(b, h + vec3(s * 0.75f, 0.35f, -1.35f), 0.55f, hex(0x5E3023));
        b.cylinder(h + vec3(s * 0.8f, 1.2f, 0), h + vec3(s * 1.0f, 2.5f, 0.1f), 0.42f, 0.f, body,
                   10);
    }
    smile(b, h + vec3(-0.3f, -1.6f, -2.0f), 0.4f, shade(muzzle, 0.45f));
    if (k.horn)
        b.cylinder(h + vec3(0, 1.45f, -0.6f), h + vec3(0, 3.3f, -1.1f), 0.38f, 0.f, hex(0xFFD23F),
                   12);
    // Mane along the neck and a flowing tail; unicorns get rainbow locks.
    for (int i = 0; i < 6; ++i) {
        // t goes from 0 at the base of the neck to 1 at the head, so the locks climb from y = 5.6
        // to 8.4 and shrink from 0.75 to 0.6. For a horned horse the hue goes from 0 to 0.8 along
        // the way.
        float t = i / 5.f;
        Rgba lock = k.horn ? hsv(t * 0.8f, 0.55f, 1.f) : mane;
        b.sphere(vec3(-2.0f - t * 1.4f, 5.6f + t * 2.8f, 0.6f), 0.75f - t * 0.15f, lock);
    }
    b.sphere(h + vec3(0.1f, 1.3f, -0.9f), 0.6f, k.horn ? hsv(0.9f, 0.5f, 1.f) : mane);
    chain(b, {{3.2f, 5.0f, 0}, {4.2f, 4.4f, 0.2f}, {4.6f, 3.0f, 0.3f}, {4.4f, 1.8f, 0.3f}}, 0.65f,
          0.45f, k.horn ? hsv(0.75f, 0.5f, 1.f) : mane);
}

// ---- dinosaurs ----

struct DinoColours {
    Rgba skin, belly, accent;
};

// Skin and accent come from the same table at different steps. Toy 40 takes skin entry 0 and
// accent entry (120 + 2) % 8 = 2.
DinoColours dinoColours(int number) {
    static const uint32_t skins[] = {0x6CC551, 0x9D4EDD, 0xFF8C42, 0x2EC4F1,
                                     0xEF476F, 0xFFD23F, 0x06D6A0, 0x5C7CFA};
    Rgba skin = hex(skins[number % 8]);
    return {skin, mix(skin, hex(0xFFF6D5), 0.6f), hex(skins[(number * 3 + 2) % 8])};
}

// Eyes on the front of a head whose depth radius is `depth`.
void dinoFace(MeshBuilder& b, vec3 head, float size, float depth) {
    // The eyes are sunk to 86% of the head's depth, and the white then bulges out again. For size
    // 1 and depth 1.35 the centre is 1.16 in front of the head point and the white reaches 1.44,
    // just past the surface.
    for (int s = -1; s <= 1; s += 2)
        eye(b, head + vec3(s * 0.55f * size, 0.35f * size, -depth * 0.86f), 0.5f * size,
            hex(0xF9A826));
}

void buildTRex(MeshBuilder& b, int number) {
    DinoColours k = dinoColours(number);
    b.ellipsoid({0.4f, 4.6f, 0}, {2.3f, 2.7f, 2.0f}, k.skin, turnZ(-20));
    // The belly uses the same tilt as the body, so the two stay aligned; change both angles
    // together.
    b.ellipsoid({-0.5f, 4.3f, -1.1f}, {1.5f, 2.0f, 1.0f}, k.belly, turnZ(-20));
    for (int s = -1; s <= 1; s += 2) {
        b.ellipsoid({0.8f, 3.0f, s * 1.35f}, {1.3f, 1.6f, 0.8f}, k.skin);
        b.cylinder({0.9f, 2.2f, s * 1.35f}, {0.6f, 0.4f, s * 1.35f}, 0.6f, 0.5f, k.skin, 12);
        b.ellipsoid({0.2f, 0.35f, s * 1.35f}, {1.1f, 0.4f, 0.7f}, k.skin);
        // The extra -0.3 and -0.6 move both arms towards the viewer, so the far arm is less hidden
        // by the body.
        b.capsule({-1.4f, 5.4f, s * 0.9f - 0.3f}, {-2.1f, 4.6f, s * 0.7f - 0.6f}, 0.22f, k.skin);
    }
    // Tail tapering behind.
    b.cylinder({2.0f, 4.0f, 0}, {6.2f, 1.6f, 0.3f}, 1.5f, 0.15f, k.skin, 16);
    // Big friendly head with a grin of little teeth.
    vec3 h(-1.2f, 8.2f, -0.6f);
    b.ellipsoid(h, {2.4f, 1.8f, 1.9f}, k.skin);
    b.ellipsoid(h + vec3(-0.6f, -1.1f, -0.6f), {2.0f, 0.75f, 1.5f}, k.belly);
    // Skipping 0 leaves six teeth with a gap in the middle. The fabs term sets the outer teeth
    // further back, from z offset -1.78 to -1.54, following the curve of the jaw.
    for (int t = -3; t <= 3; ++t) {
        if (t == 0) continue;
        vec3 p =
            h + vec3(-0.6f + t * 0.38f, -0.62f, -1.9f + std::fabs(static_cast<float>(t)) * 0.12f);
        b.cylinder(p, p + vec3(0, -0.45f, 0), 0.16f, 0.f, kToothWhite, 6);
    }
    dinoFace(b, h + vec3(0, 0.3f, 0), 1.2f, 1.9f);
    for (int s = -1; s <= 1; s += 2)
        b.sphere(h + vec3(s * 0.35f, -0.2f, -1.85f), 0.13f, shade(k.skin, 0.5f));
    smile(b, h + vec3(0, -0.45f, -1.85f), 0.6f, kPupil);
    // Back spikes in the accent colour.
    for (int i = 0; i < 6; ++i) {
        // The spikes step down from the neck towards the tail, from y = 7.2 to 2.95, while their
        // height shrinks from 0.9 to 0.5 and their radius from 0.42 to 0.27.
        vec3 p(-0.6f + i * 0.95f, 7.2f - i * 0.85f, 0);
        b.cylinder(p, p + vec3(0.35f, 0.9f - i * 0.08f, 0), 0.42f - i * 0.03f, 0.f, k.accent, 8);
    }
    // Among the toys of this family, 39 and 42 get this extra accent-coloured ball on the chest.
    if (number % 3 == 0) b.sphere({0.4f, 5.4f, -1.8f}, 0.45f, k.accent);
}

// Toys 43 to 48 each build a different species, chosen by the remainder.
void buildDinosaur(MeshBuilder& b, int number) {
    DinoColours k = dinoColours(number);
    int species = (number - 43) % 6;
    // Adds four legs with feet for the four-legged species: x0 and x1 are the front and hind
    // positions, and bodyY the top of a leg, which should lie inside the body so the joint is
    // hidden.
    auto quadLegs = [&](float x0, float x1, float bodyY, float r) {
        for (float x : {x0, x1})
            for (int s = -1; s <= 1; s += 2) {
                b.cylinder({x, bodyY, s * 1.1f}, {x, 0.35f, s * 1.1f}, r, r * 0.95f, k.skin, 12);
                b.ellipsoid({x - 0.15f, 0.3f, s * 1.1f}, {r * 1.2f, 0.35f, r * 1.1f}, k.belly);
            }
    };
    if (species == 0) {  // plated back
        b.ellipsoid({0.3f, 3.6f, 0}, {3.2f, 2.1f, 1.8f}, k.skin);
        quadLegs(-1.6f, 2.0f, 2.8f, 0.65f);
        for (int i = 0; i < 6; ++i) {
            // Half a sine wave arches the row of plates: y is 5.2 at both ends and about 5.96 in
            // the middle. Their tilt goes from -10 to 10 degrees.
            float x = -2.0f + i * 0.85f, y = 5.2f + std::sin(i / 5.f * kPi) * 0.8f;
            b.ellipsoid({x, y, 0}, {0.55f, 0.9f, 0.15f}, k.accent, turnZ(-10.f + i * 4.f));
        }
        b.cylinder({3.0f, 3.6f, 0}, {6.0f, 2.0f, 0}, 1.0f, 0.2f, k.skin, 12);
        for (int i = 0; i < 2; ++i)
            b.cylinder({5.4f, 2.4f, 0}, {5.7f, 3.3f, (i ? -1.f : 1.f) * 0.6f}, 0.2f, 0.f, k.accent,
                       6);
        vec3 h(-3.6f, 4.4f, -0.6f);
        // The neck runs right to the head's centre, so its end is hidden inside the head.
        b.cylinder({-2.4f, 3.8f, 0}, h, 1.0f, 0.9f, k.skin, 12);
        b.ellipsoid(h, {1.5f, 1.3f, 1.35f}, k.skin);
        dinoFace(b, h + vec3(0, 0.2f, 0), 1.0f, 1.35f);
        smile(b, h + vec3(0, -0.6f, -1.2f), 0.4f, kPupil);
    } else if (species == 1) {  // three horns and a frill
        b.ellipsoid({0.6f, 3.5f, 0}, {3.0f, 2.1f, 1.9f}, k.skin);
        quadLegs(-1.2f, 2.2f, 2.6f, 0.7f);
        b.cylinder({3.2f, 3.4f, 0}, {5.4f, 2.2f, 0}, 0.9f, 0.15f, k.skin, 12);
        vec3 h(-2.7f, 4.3f, -0.8f);
        // The frill is a disc that is thin along x. Without the turn, a viewer looking along z
        // would see only its edge.
        b.ellipsoid(h + vec3(0.6f, 0.8f, 0.5f), {0.5f, 2.3f, 2.3f}, k.accent, turnY(25));
        b.ellipsoid(h, {1.8f, 1.5f, 1.6f}, k.skin);
        for (int s = -1; s <= 1; s += 2)
            b.cylinder(h + vec3(s * 0.6f, 1.0f, -0.8f), h + vec3(s * 0.9f, 2.6f, -1.8f), 0.3f, 0.f,
                       kToothWhite, 8);
        // The nose horn, which completes the three together with the brow pair above.
        b.cylinder(h + vec3(-0.1f, -0.2f, -1.5f), h + vec3(-0.2f, 0.5f, -2.3f), 0.25f, 0.f,
                   kToothWhite, 8);
        dinoFace(b, h + vec3(0, 0.3f, -0.1f), 1.05f, 1.6f);
        smile(b, h + vec3(0, -0.75f, -1.45f), 0.45f, kPupil);
    } else if (species == 2) {  // long neck
        b.ellipsoid({1.0f, 3.4f, 0}, {2.8f, 2.0f, 1.8f}, k.skin);
        quadLegs(-0.5f, 2.5f, 2.6f, 0.7f);
        b.cylinder({3.4f, 3.4f, 0}, {6.4f, 1.4f, 0.5f}, 1.0f, 0.15f, k.skin, 12);
        // Three capsules with radii 1.0, 0.875 and 0.75. The last point lies inside the head built
        // next, so neck and head join.
        chain(b,
              {{-0.9f, 4.3f, 0}, {-2.0f, 6.0f, -0.2f}, {-2.6f, 7.8f, -0.4f}, {-2.6f, 9.0f, -0.6f}},
              1.0f, 0.75f, k.skin);
        vec3 h(-2.8f, 9.6f, -0.9f);
        b.ellipsoid(h, {1.35f, 1.1f, 1.2f}, k.skin);
        dinoFace(b, h + vec3(0, 0.15f, 0), 0.9f, 1.2f);
        smile(b, h + vec3(0, -0.5f, -1.05f), 0.35f, kPupil);
        // The accent patches follow the curve of the back: their heights are 4.6, 4.85, 5.1, 4.85
        // and 4.6.
        for (int i = 0; i < 5; ++i)
            b.ellipsoid({-0.5f + i * 0.9f, 5.1f - std::fabs(i - 2.f) * 0.25f, -1.0f},
                        {0.35f, 0.3f, 0.9f}, k.accent);
    } else if (species == 3) {  // flyer: standing with wings spread
        b.ellipsoid({0, 3.6f, 0}, {1.3f, 2.0f, 1.2f}, k.skin);
        b.ellipsoid({0, 3.3f, -0.7f}, {0.9f, 1.4f, 0.6f}, k.belly);
        // This species faces the viewer, so its pairs are mirrored in x, while the side-view
        // species mirror their legs in z.
        for (int s = -1; s <= 1; s += 2) {
            b.cylinder({s * 0.5f, 2.0f, 0}, {s * 0.6f, 0.3f, 0}, 0.3f, 0.25f, k.skin, 8);
            b.ellipsoid({s * 0.6f, 0.25f, -0.2f}, {0.45f, 0.25f, 0.55f}, k.accent);
            // The angle changes sign with the side, so both wing tips point upwards.
            b.ellipsoid({s * 3.0f, 4.6f, 0.3f}, {2.6f, 1.3f, 0.15f}, k.accent, turnZ(s * 20.f));
            b.capsule({s * 1.0f, 4.6f, 0}, {s * 5.2f, 5.6f, 0.3f}, 0.2f, k.skin);
        }
        vec3 h(0, 6.6f, -0.2f);
        b.ellipsoid(h, {1.5f, 1.4f, 1.4f}, k.skin);
        b.cylinder(h + vec3(0, 0.7f, 0.6f), h + vec3(0, 1.6f, 2.6f), 0.55f, 0.f, k.accent, 10);
        // The beak points along -z at the viewer and takes the place of the smile that the other
        // species have.
        b.cylinder(h + vec3(0, -0.45f, -1.0f), h + vec3(0, -0.75f, -3.0f), 0.5f, 0.f, hex(0xFFC300),
                   10);
        dinoFace(b, h + vec3(0, 0.25f, 0.05f), 0.95f, 1.4f);
    } else if (species == 4) {  // armoured with a club tail
        b.ellipsoid({0.5f, 2.8f, 0}, {3.3f, 1.7f, 2.2f}, k.skin);
        quadLegs(-1.4f, 2.3f, 2.0f, 0.6f);
        for (int i = 0; i < 10; ++i) {
            // Ten spikes in two rows of five: i % 5 sets the position along the back and i < 5 the
            // side. Multiplying z by 1.3 at the tip leans them outwards.
            float x = -2.2f + (i % 5) * 1.15f, z = (i < 5 ? -0.8f : 0.8f);
            b.cylinder({x, 3.9f, z}, {x, 4.8f, z * 1.3f}, 0.4f, 0.f, k.accent, 8);
        }
        b.cylinder({3.6f, 2.7f, 0}, {6.3f, 2.0f, 0}, 0.8f, 0.35f, k.skin, 12);
        b.ellipsoid({6.6f, 2.0f, 0}, {0.8f, 0.6f, 0.8f}, k.accent);
        vec3 h(-3.2f, 3.1f, -0.6f);
        b.ellipsoid(h, {1.5f, 1.2f, 1.4f}, k.skin);
        dinoFace(b, h + vec3(0, 0.25f, 0), 0.95f, 1.4f);
        smile(b, h + vec3(0, -0.55f, -1.25f), 0.4f, kPupil);
    } else {  // crested, on two legs
        b.ellipsoid({0.5f, 4.2f, 0}, {2.2f, 2.4f, 1.8f}, k.skin, turnZ(-25));
        b.ellipsoid({-0.3f, 4.0f, -0.9f}, {1.4f, 1.8f, 0.9f}, k.belly, turnZ(-25));
        for (int s = -1; s <= 1; s += 2) {
            b.ellipsoid({0.8f, 2.6f, s * 1.2f}, {1.1f, 1.4f, 0.7f}, k.skin);
            b.cylinder({0.8f, 1.8f, s * 1.2f}, {0.5f, 0.3f, s * 1.2f}, 0.5f, 0.42f, k.skin, 10);
            b.ellipsoid({0.2f, 0.3f, s * 1.2f}, {0.9f, 0.35f, 0.6f}, k.accent);
            b.capsule({-1.2f, 4.8f, s * 0.8f - 0.3f}, {-1.9f, 3.8f, s * 0.7f - 0.6f}, 0.22f,
                      k.skin);
        }
        b.cylinder({2.0f, 3.8f, 0}, {5.8f, 2.2f, 0}, 1.2f, 0.15f, k.skin, 12);
        vec3 h(-1.0f, 7.4f, -0.5f);
        b.ellipsoid(h, {1.7f, 1.5f, 1.5f}, k.skin);
        // The crest starts inside the head and sweeps up and back in two segments.
        chain(b,
              {h + vec3(0.3f, 1.0f, 0.2f), h + vec3(1.6f, 2.3f, 0.4f), h + vec3(3.0f, 2.8f, 0.5f)},
              0.55f, 0.4f, k.accent);
        dinoFace(b, h + vec3(0, 0.2f, 0), 1.0f, 1.5f);
        smile(b, h + vec3(0, -0.65f, -1.35f), 0.42f, kPupil);
    }
}

}  // namespace

// The limits are tested in rising order, so each test needs only an upper bound. The builders
// subtract the first number of their family (7, 31, 43), so moving a limit here means changing
// them as well. From 49 on, odd numbers are dogs and even ones cats.
Family toyFamily(int number) {
    if (number <= 6) return Family::Cat;
    if (number <= 30) return Family::Human;
    if (number <= 36) return Family::Horse;
    if (number <= 42) return Family::TRex;
    if (number <= 48) return Family::Dinosaur;
    return number % 2 ? Family::Dog : Family::Cat;
}

const char* familyName(Family family) {
    switch (family) {
        case Family::Cat:
            return "cat";
        case Family::Human:
            return "human";
        case Family::Horse:
            return "horse";
        case Family::TRex:
            return "trex";
        case Family::Dinosaur:
            return "dinosaur";
        case Family::Dog:
            return "dog";
    }
    // Reached only if the value is none of the listed families; it keeps the function returning a
    // valid string.
    return "toy";
}

// Repeats the limits of toyFamily in pages of six, so the two must be kept in step. The people
// fill four pages, and the last page mixes both pets.
std::string albumPage(int number) {
    if (number <= 6) return "Cat 1 - 6";
    if (number <= 12) return "Human 7 - 12";
    if (number <= 18) return "Human 13 - 18";
    if (number <= 24) return "Human 19 - 24";
    if (number <= 30) return "Human 25 - 30";
    if (number <= 36) return "Horse 31 - 36";
    if (number <= 42) return "T-Rex 37 - 42";
    if (number <= 48) return "Diano 43 - 48";
    return "Cat And Dog 49 - 54";
}

Rgba familyColour(Family family) {
    switch (family) {
        case Family::Cat:
            return hex(0xFFD6E8);
        case Family::Human:
            return hex(0xCFEFFF);
        case Family::Horse:
            return hex(0xE8DCFF);
        case Family::TRex:
            return hex(0xD8F8C8);
        case Family::Dinosaur:
            return hex(0xFFF1C1);
        case Family::Dog:
            return hex(0xFFE3CC);
    }
    return hex(0xFFFFFF);
}

// The number in the mesh name is not padded, unlike the file ids built with twoDigits. One builder
// is used per call, and its contents are handed over by take() at the end.
MeshData toyMesh(int number) {
    MeshBuilder b("toy_" + std::to_string(number));
    switch (toyFamily(number)) {
        case Family::Cat:
            buildPet(b, number, false);
            break;
        case Family::Dog:
            buildPet(b, number, true);
            break;
        case Family::Human:
            buildHuman(b, number);
            break;
        case Family::Horse:
            buildHorse(b, number);
            break;
        case Family::TRex:
            buildTRex(b, number);
            break;
        case Family::Dinosaur:
            buildDinosaur(b, number);
            break;
    }
    return b.take();
}

}  // namespace contentgen
