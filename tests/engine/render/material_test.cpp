/*
 * Checks how shaders are found by name, which properties a material takes from its shader, and
 * when a renderer swaps a shared material for a copy of its own. The shader and property tests
 * need no engine, while the renderer tests build game objects through the engine fixture. A
 * renderer holds the shared material it is given until material() is first called; that call puts
 * an instance in its place, which sharedMaterial() then returns too.
 */
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

TEST(RenderShader, LookupByName) {
    EXPECT_EQ(Shader::find("No Such/Shader"), nullptr);
    EXPECT_EQ(Shader::find(""), nullptr);
    EXPECT_EQ(Shader::find("standard"), nullptr);  // exact names only
    auto s = Shader::find("Mobile/Diffuse");
    ASSERT_NE(s, nullptr);
    // Both lookups must give the same object, not an equal copy, so shaders can be compared by
    // pointer.
    EXPECT_EQ(s, Shader::find("Mobile/Diffuse"));
    EXPECT_TRUE(s->lit());
    EXPECT_FALSE(s->transparent());
    EXPECT_TRUE(Shader::find("Transparent/Diffuse")->transparent());
    EXPECT_FALSE(Shader::find("Unlit/Texture")->lit());
}

// Every opaque shader has a transparent twin named by dropping "Mobile/" and prefixing
// "Transparent/", the rule the fading pieces rely on.
TEST(RenderShader, OpaqueShadersHaveTransparentTwins) {
    for (const std::string& name : Shader::names()) {
        auto s = Shader::find(name);
        if (s->transparent()) continue;
        // rfind from position 0 matches only at the start, and 7 is the length of "Mobile/". So
        // "Mobile/Diffuse" gives "Transparent/Diffuse", while "Unlit/Texture" is kept whole and
        // gives "Transparent/Unlit/Texture".
        std::string rest = name.rfind("Mobile/", 0) == 0 ? name.substr(7) : name;
        auto twin = Shader::find("Transparent/" + rest);
        ASSERT_NE(twin, nullptr) << name;
        EXPECT_TRUE(twin->transparent()) << name;
        EXPECT_EQ(twin->lit(), s->lit()) << name;
    }
}

TEST(RenderMaterial, PropertiesFollowTheShader) {
    Material lit(Shader::find("Mobile/Diffuse"));
    EXPECT_TRUE(lit.hasProperty("_Color"));
    EXPECT_TRUE(lit.hasProperty("_MainTex"));
    EXPECT_FALSE(lit.hasProperty("_Glossiness"));
    Material unlit(Shader::find("Unlit/Texture"));
    EXPECT_FALSE(unlit.hasProperty("_Color"));
    // Properties follow the current shader, so swapping it on an existing material is enough to
    // gain _Color.
    unlit.setShader(Shader::find("Transparent/Unlit/Texture"));
    EXPECT_TRUE(unlit.hasProperty("_Color"));
}

class RenderMaterialInstance : public EngineTest {};

TEST_F(RenderMaterialInstance, InstanceIsOwnCopyAndSharedStaysShared) {
    auto shared = std::make_shared<Material>(Shader::find("Standard"));
    shared->name = "egg";
    auto* a = make("a")->addComponent<MeshRenderer>();
    auto* b = make("b")->addComponent<MeshRenderer>();
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);

    auto instance = a->material();
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance, shared);
    EXPECT_EQ(instance->name, "egg (Instance)");
    EXPECT_EQ(a->material(), instance);  // made once
    EXPECT_EQ(a->sharedMaterial(), instance);
    instance->setColor({1, 1, 1, 0.25f});
    EXPECT_EQ(shared->color().a, 1);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(b->sharedMaterial()->color().a, 1);

    shared->setColor({0, 1, 0, 1});  // a no longer follows the shared one
    EXPECT_EQ(a->material()->color().g, 1);
    // Red is the telling channel: green is 1 in both colours, but red would be 0 if the instance
    // still followed the shared material.
    EXPECT_EQ(a->material()->color().r, 1);
}

TEST_F(RenderMaterialInstance, CopiedRendererMakesItsOwnInstance) {
    auto* original = make("orig")->addComponent<MeshRenderer>();
    original->setSharedMaterial(std::make_shared<Material>());
    auto first = original->material();
    GameObject* copy = engine().instantiate(original->gameObject());
    auto* copied = copy->getComponent<MeshRenderer>();
    // Instantiating copies the material pointer, so both renderers hold the same instance until
    // the copy calls material(). That call must make a new one, or a colour set on the copy would
    // also change the original.
    EXPECT_EQ(copied->sharedMaterial(), first);
    auto second = copied->material();
    EXPECT_NE(second, first);
}

}  // namespace
}  // namespace eng::test
