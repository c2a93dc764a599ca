/*
 * Exercises the mesh explosion from preparation to the removal of the pieces. A test typically
 * builds an object, sets the exploder's fields, runs one frame so that the exploder prepares its
 * mesh, and then calls Explode. In the default mode that yields one piece animating all triangles;
 * in Physics mode it yields one rigid body per triangle. Prepared data and replacement shaders sit
 * in shared caches, which several tests inspect directly. Fading ends with a message and, where
 * the component for it is present, with the removal of the piece.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderers.h"
#include "game/explosion/create_objects.h"
#include "game/explosion/explosion_meshes.h"
#include "game/explosion/fade.h"
#include "game/explosion/mesh_exploder.h"
#include "game/explosion/mesh_explosion.h"
#include "services/global_variables.h"
#include "support/engine_fixture.h"

namespace qv::test {
namespace {

class QVExplosionComponents : public eng::test::EngineTest {
protected:
    // An object with a filter, a renderer with one material per sub-mesh and an exploder.
    QVBasicMeshExploder* exploder(const std::string& name, std::shared_ptr<eng::Mesh> mesh,
                                  const std::string& shader = "Mobile/Diffuse") {
        eng::GameObject* o = make(name);
        o->addComponent<eng::MeshFilter>()->mesh = mesh;
        auto* r = o->addComponent<eng::MeshRenderer>();
        // A null mesh still gets one material, so the test without a mesh differs from the others
        // in the mesh alone.
        for (int s = 0; s < std::max(1, mesh ? mesh->subMeshCount() : 1); ++s)
            r->materials.push_back(std::make_shared<eng::Material>(eng::Shader::find(shader)));
        // Preparation waits for the next frame, so callers can still change fields such as
        // explosionType on the returned exploder and have them count.
        return o->addComponent<QVBasicMeshExploder>();
    }
};

TEST_F(QVExplosionComponents, StartPreparesAndExplodeMakesTheNamedPiece) {
    auto* e = exploder("Exploding Object", makeSheet(40));
    frames(1);
    // ASSERT rather than EXPECT, because the lines below dereference the pointer and must not run
    // when it is null.
    ASSERT_TRUE(e->preparation);
    eng::GameObject* piece = e->Explode();
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->name(), "Exploding Object (Mesh Explosion)");
    EXPECT_EQ(engine().find("Exploding Object (Mesh Explosion)"), piece);
    auto* anim = piece->getComponent<QVBasicMeshExplosion>();
    ASSERT_TRUE(anim);
    // The piece animates its own copy; the prepared mesh stays as it was.
    EXPECT_NE(anim->mesh, e->preparation->startMesh);
    EXPECT_EQ(piece->getComponent<eng::MeshFilter>()->mesh, anim->mesh);
    EXPECT_TRUE(piece->getComponent<Fade>());
    EXPECT_TRUE(piece->getComponent<DestroyOnFadeCompletion>());
    // Both vertex lists are copied by value; a reference would follow the mesh and make the
    // comparisons after the frames meaningless.
    const auto prepared = e->preparation->startMesh->vertices;
    const auto before = anim->mesh->vertices;
    frames(3);
    EXPECT_NE(anim->mesh->vertices, before);
    EXPECT_EQ(e->preparation->startMesh->vertices, prepared);
}

TEST_F(QVExplosionComponents, MissingFilterOrMeshLogsAndDoesNotPrepare) {
    auto* noFilter = make("bare")->addComponent<QVBasicMeshExploder>();
    auto* noMesh = exploder("empty", nullptr);
    frames(1);
    EXPECT_FALSE(noFilter->preparation);
    EXPECT_FALSE(noMesh->preparation);
    EXPECT_TRUE(
        eng::log::contains("QVBasicMeshExploder on 'bare' must be on an object with a MeshFilter"));
    EXPECT_TRUE(eng::log::contains("The MeshFilter of 'empty' references no mesh"));
    // An exploder that never prepared returns null and leaves no piece behind.
    EXPECT_FALSE(noFilter->Explode());
    EXPECT_FALSE(engine().find("bare (Mesh Explosion)"));
}

TEST_F(QVExplosionComponents, CacheIsSharedByExplodersOfOneMeshAndKeptPerMode) {
    auto mesh = makeSheet(30);
    auto* a = exploder("a", mesh);
    auto* b = exploder("b", mesh);
    auto* physics = exploder("c", mesh);
    physics->explosionType = ExplosionType::Physics;
    // This sheet has the same content as the first but is a separate mesh object, and it gets its
    // own preparation: the cache goes by identity, not by equal vertices.
    auto* other = exploder("d", makeSheet(30));
    frames(1);
    ASSERT_TRUE(a->preparation && b->preparation && physics->preparation && other->preparation);
    EXPECT_EQ(a->preparation, b->preparation);
    EXPECT_NE(physics->preparation, a->preparation);
    EXPECT_FALSE(physics->preparation->physicsMeshes.empty());
    EXPECT_NE(other->preparation, a->preparation);
    // Three entries for four exploders: one shared by a and b, one for the Physics mode of the
    // same mesh, one for the second sheet.
    EXPECT_EQ(QVBasicMeshExploder::cache.get().size(), 3u);

    // A fourth exploder of the mesh in each mode takes the cached data, not a new cut.
    auto* again = exploder("e", mesh);
    again->explosionType = ExplosionType::Physics;
    auto* visualAgain = exploder("f", mesh);
    frames(1);
    EXPECT_EQ(again->preparation, physics->preparation);
    EXPECT_EQ(visualAgain->preparation, a->preparation);

    // Without caching, a fresh preparation that the cache does not keep.
    again->PrepareWithoutCaching(makeSheet(5));
    EXPECT_EQ(again->preparation->totalFrontTriangles, 5);
    EXPECT_EQ(QVBasicMeshExploder::cache.get().size(), 3u);
}

TEST_F(QVExplosionComponents, EqualSpeedBoundsFlyEveryTriangleAtExactlyThatSpeed) {
    auto* e = exploder("o", makeSheet(60));
    // Equal bounds take the chance out of the speed, so the distance can be computed exactly. With
    // the rotation also at zero, a face can only be shifted.
    e->minSpeed = e->maxSpeed = 2.5f;
    e->minRotationSpeed = e->maxRotationSpeed = 0;
    e->fadeTime = 0;
    frames(1);
    eng::GameObject* piece = e->Explode();
    auto* anim = piece->getComponent<QVBasicMeshExplosion>();
    for (float s : anim->triangleSpeeds) ASSERT_EQ(s, 2.5f);
    const auto& start = e->preparation->triangleCentroids;
    frames(10);
    // Ten frames plus the one run inside Explode make 11/60 s, about 0.183 s, so a triangle has
    // travelled about 0.458 units at speed 2.5.
    ASSERT_NEAR(anim->explosionTime, 11.f / 60, 1e-5f);  // Go ran one frame at once
    for (size_t i = 0; i < start.size(); ++i) {
        const float travelled = glm::length(anim->triangleCurrentCentroids[i] - start[i]);
        ASSERT_NEAR(travelled, 2.5f * anim->explosionTime, 1e-4f) << i;
        // A triangle owns six consecutive vertices, three for the front and then three for the
        // back. 6 * i is therefore the first front corner, for example 12 for triangle 2.
        const glm::vec3* v = &anim->mesh->vertices[6 * i];
        // No spin: the face only moves, along its direction.
        ASSERT_TRUE(
            glm::all(glm::epsilonEqual(v[0] - e->preparation->startMesh->vertices[6 * i],
                                       e->preparation->triangleNormals[i] * travelled, 1e-4f)));
    }
}

TEST_F(QVExplosionComponents, GravityPullsTheTrianglesDownInThePiecesFrame) {
    eng::installPhysics(engine());
    auto* e = exploder("o", makeSheet(4));
    // With no speed and no spin, gravity is the only thing left that can move a triangle.
    e->minSpeed = e->maxSpeed = 0;
    e->minRotationSpeed = e->maxRotationSpeed = 0;
    e->useGravity = true;
    e->transform().setEulerAngles({0, 0, 90});  // the piece's local -x is world down
    frames(1);
    auto* anim = e->Explode()->getComponent<QVBasicMeshExplosion>();
    frames(30);
    const glm::vec3 moved =
        anim->triangleCurrentCentroids[0] - e->preparation->triangleCentroids[0];
    // Centroids are kept in the piece's own frame, so the shift has to be turned into the world
    // before its y says anything about falling. Gravity applied without regard to the rotation
    // would show up here as movement along x.
    const glm::vec3 worldMoved = anim->transform().rotation() * moved;
    EXPECT_LT(worldMoved.y, -0.5f);
    EXPECT_NEAR(worldMoved.x, 0, 1e-3f);
    EXPECT_NEAR(worldMoved.z, 0, 1e-3f);
}

TEST_F(QVExplosionComponents, AnimatorAddedByHandLogsAndSwitchesItselfOff) {
    auto* anim = make("x")->addComponent<QVBasicMeshExplosion>();
    frames(1);
    EXPECT_TRUE(
        eng::log::contains("The QVBasicMeshExplosion component should not be used directly. Add "
                           "the QVBasicMeshExploder component to "
                           "your object and it will take care of creating the explosion object and "
                           "adding the QVBasicMeshExplosion "
                           "component."));
    EXPECT_FALSE(anim->enabled());
}

TEST_F(QVExplosionComponents, FadeReachesZeroSendsFadeCompletedAndRemovesThePiece) {
    auto* e = exploder("o", makeSheet(8));
    e->fadeWaitTime = 0.5f;
    e->fadeTime = 1;
    frames(1);
    // The Ref turns null once the object is destroyed, which the last check relies on; a raw
    // pointer would be left dangling.
    eng::Ref<eng::GameObject> piece = e->Explode();
    ASSERT_TRUE(piece);
    frames(1);
    // Holding the shared pointer keeps the material alive after its piece is gone, so its final
    // colour can still be read.
    auto material = piece->getComponent<eng::MeshRenderer>()->materials[0];
    // The piece fades its own copy, on the transparent twin of the shader.
    EXPECT_NE(material, e->getComponent<eng::MeshRenderer>()->materials[0]);
    EXPECT_EQ(material->color().a, 1.f);
    EXPECT_EQ(material->shader()->name(), "Mobile/Diffuse");
    // Time since the explosion, with the fade running from 0.5 to 1.5 s: this step reaches about
    // 0.62, when the shader has been swapped. The next reach about 1.12, with alpha near 0.38,
    // then 1.42, with the piece still there, and 1.62, with the piece gone.
    seconds(0.6);
    EXPECT_EQ(material->shader()->name(), "Transparent/Diffuse");
    seconds(0.5);
    EXPECT_GT(material->color().a, 0.2f);
    EXPECT_LT(material->color().a, 0.6f);
    seconds(0.3);
    ASSERT_TRUE(piece);
    seconds(0.2);
    EXPECT_EQ(material->color().a, 0.f);
    EXPECT_EQ(material->color().r, 1.f);  // only the alpha changes
    EXPECT_FALSE(piece);
}

// Records the fade's message on a piece that is not removed by it.
class FadeListener : public eng::Component {
    ENG_COMPONENT(FadeListener, eng::Component)
public:
    int completed = 0;
    void FadeCompleted() { ++completed; }
};
// The message is sent by name, so the method must be registered under that name to be called.
ENG_REGISTER(FadeListener) {
    b.message("FadeCompleted", &FadeListener::FadeCompleted);
}

TEST_F(QVExplosionComponents, FadeWithoutColourLogsAndStops) {
    eng::GameObject* o = make("o");
    o->addComponent<eng::MeshFilter>();
    auto* r = o->addComponent<eng::MeshRenderer>();
    r->materials.push_back(std::make_shared<eng::Material>(eng::Shader::find("Unlit/Texture")));
    auto* listener = o->addComponent<FadeListener>();
    auto* fade = o->addComponent<Fade>();
    fade->fadeTime = 0.2f;
    seconds(1);
    // The fade would run for many frames in one second, so a single log entry shows that it
    // stopped after the first failure.
    EXPECT_EQ(
        eng::log::count("Material does not have a color property '_Color' so it cannot be faded."),
        1);
    EXPECT_EQ(listener->completed, 0);

    // The counterpart with a material that can fade. Its one message proves that the listener
    // works, so the zero above comes from the missing colour.
    auto* good = make("p");
    auto* l2 = good->addComponent<FadeListener>();
    auto* f2 = good->addComponent<Fade>();
    // Materials handed to the fade directly are used as they are, and this object needs no
    // renderer.
    f2->materials = {std::make_shared<eng::Material>(eng::Shader::find("Transparent/Diffuse"))};
    f2->fadeTime = 0.2f;
    seconds(1);
    EXPECT_EQ(l2->completed, 1);
    EXPECT_EQ(f2->materials[0]->color().a, 0.f);
}

TEST_F(QVExplosionComponents, ReplacementShaderDropsMobileAndRefusesTransparentOnes) {
    struct Case {
        const char* shader;
        const char* replacement;  // null: none
    } cases[] = {
        {"Mobile/Diffuse", "Transparent/Diffuse"},
        {"Mobile/Bumped Diffuse", "Transparent/Bumped Diffuse"},
        {"Diffuse", "Transparent/Diffuse"},
        {"Standard", "Transparent/Standard"},
        {"Mobile/Unlit (Supports Lightmap)", "Transparent/Unlit (Supports Lightmap)"},
        {"Transparent/Diffuse", nullptr},
        {"Unlit/Transparent", nullptr},
        {"Sprites/Default", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        auto shader = eng::Shader::find(c.shader);
        ASSERT_TRUE(shader);
        auto twin = Fade::GetReplacementFor(shader);
        if (c.replacement) {
            ASSERT_TRUE(twin);
            EXPECT_EQ(twin->name(), c.replacement);
        } else {
            EXPECT_FALSE(twin);
        }
        // Found or not, the answer is kept.
        ASSERT_TRUE(Fade::replacementShaders.get().contains(shader));
        // A null answer is stored too, so a shader without a replacement is not searched for
        // again.
        EXPECT_EQ(Fade::replacementShaders.get().at(shader), twin);
    }
}

TEST_F(QVExplosionComponents, PreparingLooksUpTheReplacementShadersOnce) {
    exploder("o", makeSheet(4), "Mobile/VertexLit");
    // The two exploders use different shaders, so the cache shows which of them asked. Explode is
    // not called, which ties the lookup to the preparation; the flag suppresses it for the second
    // one.
    auto* keep = exploder("k", makeSheet(4), "Mobile/Bumped Diffuse");
    keep->shadersAlreadyHandleTransparency = true;
    frames(1);
    EXPECT_TRUE(Fade::replacementShaders.get().contains(eng::Shader::find("Mobile/VertexLit")));
    EXPECT_FALSE(
        Fade::replacementShaders.get().contains(eng::Shader::find("Mobile/Bumped Diffuse")));
}

TEST_F(QVExplosionComponents, PhysicsPiecesShareOneFadingMaterialPerSubMesh) {
    eng::installPhysics(engine());
    auto* e = exploder("o", makeSheet(9, {.subMeshes = 3}));
    e->explosionType = ExplosionType::Physics;
    e->minSpeed = e->maxSpeed = 2;
    frames(1);
    // In Physics mode there is no single piece to return, so the result is null and the pieces
    // have to be found by name.
    EXPECT_FALSE(e->Explode());
    const auto pieces = engine().findAll("o (Mesh Explosion)");
    ASSERT_EQ(pieces.size(), 9u);
    const auto& sourceMaterials = e->getComponent<eng::MeshRenderer>()->materials;
    for (int s = 0; s < 3; ++s) {
        int fades = 0;
        for (int k = 0; k < 3; ++k) {
            // Nine triangles in three sub-meshes give three pieces each, in sub-mesh order: s = 1
            // and k = 2 is piece 5. This depends on findAll listing the pieces in the order of the
            // triangles.
            eng::GameObject* p = pieces[3 * s + k];
            const auto& mats = p->getComponent<eng::MeshRenderer>()->materials;
            ASSERT_EQ(mats.size(), 1u);
            EXPECT_EQ(mats[0], sourceMaterials[s]);  // the sub-mesh's one instance
            // As the three pieces share a material, one Fade is enough to fade them all. The other
            // two only wait for the combined wait and fade time, so that they disappear along with
            // it.
            if (auto* f = p->getComponent<Fade>()) {
                ++fades;
                EXPECT_EQ(f->materials,
                          std::vector<std::shared_ptr<eng::Material>>{sourceMaterials[s]});
            } else {
                ASSERT_TRUE(p->getComponent<DestroyAfterTime>());
                EXPECT_FLOAT_EQ(p->getComponent<DestroyAfterTime>()->waitTime,
                                e->fadeWaitTime + e->fadeTime);
            }
            auto* body = p->getComponent<eng::Rigidbody>();
            ASSERT_TRUE(body);
            // No frame has run since Explode, so this is still the launch velocity, untouched by
            // gravity or contacts.
            EXPECT_NEAR(glm::length(body->velocity()), 2, 1e-4f);
            auto* box = p->getComponent<eng::BoxCollider>();
            ASSERT_TRUE(box);
            EXPECT_FLOAT_EQ(box->size.y, e->colliderThickness);
        }
        EXPECT_EQ(fades, 1);
    }
    // The exploder was not moved or turned, so the centroid in its own frame is also the world
    // position.
    EXPECT_EQ(pieces[0]->transform().position(), e->preparation->triangleCentroids[0]);
    // All pieces are gone once the fade time has passed.
    seconds(e->fadeWaitTime + e->fadeTime + 0.1);
    EXPECT_TRUE(engine().findAll("o (Mesh Explosion)").empty());
    // Unlike the animated piece, which fades a copy, physics pieces fade the material instance
    // that the exploder's renderer lists.
    EXPECT_EQ(sourceMaterials[0]->color().a, 0.f);
}

// Physics pieces fly along the source's own normals (not the pieces' face-up ones), turned into
// the world by the exploder's rotation, and spin at the drawn speed in radians per second.
TEST_F(QVExplosionComponents, PhysicsPiecesFlyAlongTheTurnedSourceNormalsAndSpinInRadians) {
    eng::installPhysics(engine());
    auto mesh = makeSheet(4);
    // Stood up, so that the source normals point along z and the face-up pieces' along y.
    const glm::quat stand = glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0));
    // Vertices and normals are turned together, before the exploder prepares the mesh, so that the
    // surface and its normals still agree.
    for (auto& v : mesh->vertices) v = stand * v;
    for (auto& n : mesh->normals) n = stand * n;
    auto* e = exploder("o", mesh);
    e->explosionType = ExplosionType::Physics;
    e->useNormals = true;
    e->minSpeed = e->maxSpeed = 3;
    e->minRotationSpeed = e->maxRotationSpeed = 90;
    // A slanted axis changes all three components, so a forgotten or reversed rotation cannot pass
    // by coincidence.
    const glm::quat turn = glm::angleAxis(glm::radians(60.f), glm::normalize(glm::vec3(0, 1, 1)));
    e->transform().setRotation(turn);
    frames(1);
    e->Explode();
    const auto pieces = engine().findAll("o (Mesh Explosion)");
    const auto& triangles = mesh->triangles(0);
    ASSERT_EQ(pieces.size(), triangles.size() / 3);
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        // The expected direction is the normalised sum of the normals at the three corners, read
        // from the source mesh. Piece i matches indices 3 * i to 3 * i + 2, so piece 2 uses 6, 7
        // and 8.
        const glm::vec3 n =
            glm::normalize(mesh->normals[triangles[3 * i]] + mesh->normals[triangles[3 * i + 1]] +
                           mesh->normals[triangles[3 * i + 2]]);
        auto* body = pieces[i]->getComponent<eng::Rigidbody>();
        EXPECT_TRUE(glm::all(glm::epsilonEqual(body->velocity(), turn * n * 3.f, 1e-3f)))
            << "flies along (" << body->velocity().x << ", " << body->velocity().y << ", "
            << body->velocity().z << ")";
        // The drawn 90 degrees per second must arrive as about 1.571 radians per second.
        EXPECT_NEAR(glm::length(body->angularVelocity()), glm::radians(90.f), 1e-4f);
    }
}

TEST_F(QVExplosionComponents, TriggerWaitsForTheGlobalStateAndTheFastVerdict) {
    auto* e = exploder("Exploding Object", makeSheet(20));
    e->gameObject().addComponent<QVExplode>();
    frames(3);
    ASSERT_TRUE(engine().find("Exploding Object"));  // no global state: nothing happens
    EXPECT_FALSE(engine().find("Exploding Object (Mesh Explosion)"));

    auto* global = make(std::string(GlobalVariables::kObjectName))->addComponent<GlobalVariables>();
    // Set before the next frame runs, so the trigger never sees the new global state without the
    // slow verdict.
    global->optimizeAppSlow = true;
    frames(3);
    ASSERT_TRUE(engine().find("Exploding Object"));  // slow device: skipped
    EXPECT_FALSE(engine().find("Exploding Object (Mesh Explosion)"));

    // The same trigger is still waiting after the skipped frames, and clearing the flag sets it
    // off within one frame.
    global->optimizeAppSlow = false;
    frames(1);
    // The source object disappears with the explosion. The lookup needs the exact name, so the
    // piece with the longer name does not match.
    EXPECT_FALSE(engine().find("Exploding Object"));
    eng::GameObject* piece = engine().find("Exploding Object (Mesh Explosion)");
    ASSERT_TRUE(piece);
    EXPECT_TRUE(piece->getComponent<QVBasicMeshExplosion>());
    frames(2);
    EXPECT_EQ(engine().findAll("Exploding Object (Mesh Explosion)").size(), 1u);  // exploded once
}

TEST_F(QVExplosionComponents, CreateObjectsMakesAOnePixelBlackTexture) {
    auto* c = make("c")->addComponent<CreateObjects>();
    frames(1);
    ASSERT_TRUE(c->blackTexture);
    EXPECT_EQ(c->blackTexture->width(), 1);
    EXPECT_EQ(c->blackTexture->height(), 1);
    EXPECT_EQ(c->blackTexture->getPixel(0, 0), eng::Color::black());
    EXPECT_TRUE(c->blackTexture->pendingRect().empty());  // uploaded
}

}  // namespace
}  // namespace qv::test
