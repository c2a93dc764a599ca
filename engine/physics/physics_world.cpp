#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object_storage.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace eng {

namespace {

PhysicsWorld* g_world = nullptr;

btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::vec3 gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
glm::quat gl(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// What a Bullet object's user pointer names; a leaving object names nothing any more.
enum OwnerKind { BodyOwner = 1, ColliderOwner = 2, Leaving = 3 };
enum class ShapeKind { None, Box, Sphere, Mesh };

// Smallest extent a shape is given, so that a zero scale never makes a degenerate shape.
constexpr float kMinExtent = 1e-4f;
// Touching pairs: manifold points at this distance or closer.
constexpr float kTouchDistance = 0;
// Contact points kept per pair and step.
constexpr size_t kMaxContacts = 8;
// The swept sphere is a little smaller than the body, so a swept body ends its step just inside
// what it hit and the pair is touching in the next step.
constexpr float kSweptRadiusFactor = 0.95f;
// A pair that comes within the contact margin can be stopped by the solver one or two steps
// before its points reach zero distance; the approach seen that long before the first touching
// step is the impact's.
constexpr uint64_t kImpactSteps = 2;

struct ShapeKey {
    glm::vec3 size{0, 0, 0};
    float radius = 0;
    glm::vec3 scale{0, 0, 0};
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    bool operator==(const ShapeKey&) const = default;
};

// Triangles copied out of a Mesh for Bullet, with the UVs for texture coordinates of hits.
struct MeshData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::vector<glm::vec2> uv;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

float dampingFor(float drag, float dt) {
    // Bullet scales velocity by (1 - d)^dt each step; match v / (1 + drag * dt).
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
}

bool isLeaving(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex() == Leaving;
}

// Bullet takes each removed object out of the pair cache with passes over every overlapping pair
// and a removed body out of the world's body list by a linear search, so removing n bodies one
// at a time costs O(n^2). Objects that leave are therefore parked (still in Bullet's world, but
// naming nothing) and taken out together before the world is next used: one pass over the pairs
// and one over the body list for the whole batch.
class PairCache : public btHashedOverlappingPairCache {
public:
    // Set while a batch whose pairs are already gone destroys its proxies.
    bool batchCleared = false;

    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (!batchCleared) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                               btDispatcher* dispatcher) override {
        if (!batchCleared)
            btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
    }
};

class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Removes every object marked Leaving (bodies and plain collision objects alike).
    void removeLeaving(const std::vector<std::unique_ptr<btCollisionObject>>& leaving,
                       PairCache& pairs) {
        struct LeavingPairs : btOverlapCallback {
            bool processOverlap(btBroadphasePair& pair) override {
                return isLeaving(pair.m_pProxy0) || isLeaving(pair.m_pProxy1);
            }
        } leavingPairs;
        pairs.processAllOverlappingPairs(&leavingPairs, getDispatcher());
        int kept = 0;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getUserIndex() != Leaving) m_nonStaticRigidBodies[kept++] = body;
        }
        m_nonStaticRigidBodies.resize(kept);
        pairs.batchCleared = true;
        // The collision world's own removal finds the object by its array index.
        for (const auto& o : leaving) btCollisionWorld::removeCollisionObject(o.get());
        pairs.batchCleared = false;
    }
};

}  // namespace

struct BodyRecord;

struct ColliderRecord {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    uint32_t id = 0;
    ShapeKind kind = ShapeKind::None;
    BodyRecord* body = nullptr;
    ShapeKey key;
    bool built = false;
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<MeshData> mesh;
    // Own Bullet object: a static collider, or a mesh collider following its body.
    std::unique_ptr<btCollisionObject> object;
    glm::vec3 lastPos{0, 0, 0};
    glm::quat lastRot{1, 0, 0, 0};
    glm::vec3 lastCenter{0, 0, 0};
};

struct BodyRecord {
    Rigidbody* rb = nullptr;
    size_t listSlot = 0;  // its place in the world's list of bodies
    Ref<Rigidbody> ref;
    btEmptyShape empty;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRecord*> parts;      // in the body's shape, child index order
    std::vector<ColliderRecord*> followers;  // mesh colliders moving with it
    bool inWorld = false;
    // A collider joined or the body is new: rebuild before the next step, query or push. Taking a
    // body out of Bullet's world costs a pass over all overlapping pairs, so a piece built in
    // several calls (body, velocity, collider, density) must be inserted once, not re-inserted
    // per call.
    bool dirty = true;
    // Fields as last applied.
    float mass = 0, drag = 0, angularDrag = 0;
    bool kinematic = false, gravity = true;
    int constraints = 0;
    glm::vec3 lastPos{0, 0, 0};
    glm::quat lastRot{1, 0, 0, 0};
    glm::vec3 preVel{0, 0, 0}, preAng{0, 0, 0};
};

namespace {

struct PairState {
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    glm::vec3 relVel{0, 0, 0};  // a relative to b
    float approach = 0;
    std::vector<ContactPoint> points;  // as a sees them
};

// How a pair that was close but not yet touching moved, from the velocities before that step.
struct Approach {
    glm::vec3 relVel{0, 0, 0};  // a relative to b
    float approach = 0;
    uint64_t step = 0;
};

struct RawHit {
    float fraction = 0;
    btVector3 normal;
    ColliderRecord* rec = nullptr;
    int triangle = -1;
};

bool inMask(int layerMask, int layer) {
    if (layerMask == Physics::AllLayers) return true;
    return layer >= 0 && layer < 32 && (static_cast<uint32_t>(layerMask) >> layer & 1u);
}

ColliderRecord* colliderOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == ColliderOwner)
        return static_cast<ColliderRecord*>(o->getUserPointer());
    if (o->getUserIndex() != BodyOwner) return nullptr;
    auto* b = static_cast<BodyRecord*>(o->getUserPointer());
    if (b->parts.empty()) return nullptr;
    if (b->compound && childIndex >= 0 && childIndex < static_cast<int>(b->parts.size()))
        return b->parts[static_cast<size_t>(childIndex)];
    return b->parts.front();
}

// Collects ray hits; the triangle index is copied here because Bullet's own callbacks drop it.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(int mask, bool all) : mask(mask), all(all) {}
    int mask;
    bool all;
    std::vector<RawHit> hits;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_collisionObject;
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* rec = colliderOf(o, index);
        if (!rec || !inMask(mask, rec->collider->gameObject().layer)) return m_closestHitFraction;
        RawHit h;
        h.fraction = r.m_hitFraction;
        h.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                      : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.rec = rec;
        h.triangle = rec->kind == ShapeKind::Mesh ? index : -1;
        m_collisionObject = o;
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        hits.assign(1, h);
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    PairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // The shape of a parked object, whose own shape may already be gone.
    btEmptyShape leavingShape;
    // Parked objects that still sit in Bullet's world until the next removeLeaving.
    std::vector<std::unique_ptr<btCollisionObject>> leaving;

    // Records live in the maps' nodes, which keep their addresses; the nodes come from the object
    // storage, as the components they stand for do.
    template <class K, class V>
    using Records = std::unordered_map<K, V, std::hash<K>, std::equal_to<K>,
                                       objectstorage::Allocator<std::pair<const K, V>>>;
    Records<const Collider*, ColliderRecord> colliders;
    Records<const Rigidbody*, BodyRecord> bodies;
    // Stable iteration order. A removed body leaves a null until the next step closes the gaps,
    // so that removing n bodies costs one pass, not n.
    std::vector<BodyRecord*> bodyList;
    bool bodyGaps = false;
    uint32_t nextId = 1;
    float dt = 0.02f;
    std::unordered_map<uint64_t, PairState> pairs, nextPairs;
    std::unordered_map<uint64_t, Approach> approaching, nextApproaching;
    uint64_t stepCount = 0;
    std::vector<Ref<Component>> receivers;

    Impl() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setInternalTickCallback(&Impl::preTick, this, true);
    }

    ~Impl() {
        removeLeaving();
        for (auto& [c, rec] : colliders)
            if (rec.object) world.removeCollisionObject(rec.object.get());
        for (BodyRecord* b : bodyList)
            if (b && b->inWorld) world.removeRigidBody(b->body.get());
    }

    // Takes an object out of the world with the next batch; it names nothing from now on.
    void park(std::unique_ptr<btCollisionObject> object) {
        object->setUserIndex(Leaving);
        object->setUserPointer(nullptr);
        object->setCollisionShape(&leavingShape);
        leaving.push_back(std::move(object));
    }

    void removeLeaving() {
        if (leaving.empty()) return;
        world.removeLeaving(leaving, pairCache);
        leaving.clear();
    }

    void closeBodyGaps() {
        if (!bodyGaps) return;
        size_t kept = 0;
        for (BodyRecord* b : bodyList)
            if (b) {
                b->listSlot = kept;
                bodyList[kept++] = b;
            }
        bodyList.resize(kept);
        bodyGaps = false;
    }

    static void preTick(btDynamicsWorld* w, btScalar) {
        auto* self = static_cast<Impl*>(w->getWorldUserInfo());
        for (BodyRecord* b : self->bodyList) {
            if (!b) continue;
            b->preVel = gl(b->body->getLinearVelocity());
            b->preAng = gl(b->body->getAngularVelocity());
        }
    }

    BodyRecord* findBody(const Collider& c) {
        for (const Transform* t = &c.transform(); t; t = t->parent())
            for (auto& comp : t->gameObject().components())
                if (comp->type().isA(Rigidbody::staticType())) {
                    auto it = bodies.find(static_cast<const Rigidbody*>(comp.get()));
                    if (it != bodies.end()) return &it->second;
                }
        return nullptr;
    }

    ShapeKey keyOf(const ColliderRecord& rec) const {
        ShapeKey k;
        const Collider& c = *rec.collider;
        k.scale = c.transform().lossyScale();
        switch (rec.kind) {
            case ShapeKind::Box:
                k.size = static_cast<const BoxCollider&>(c).size;
                break;
            case ShapeKind::Sphere:
                k.radius = static_cast<const SphereCollider&>(c).radius;
                break;
            case ShapeKind::Mesh: {
                const auto& mesh = static_cast<const MeshCollider&>(c).sharedMesh;
                k.mesh = mesh.get();
                k.meshVersion = mesh ? mesh->version() : 0;
                break;
            }
            case ShapeKind::None:
                break;
        }
        return k;
    }

    std::shared_ptr<MeshData> buildMesh(const Mesh& mesh) {
        auto data = std::make_shared<MeshData>();
        std::vector<uint32_t> tris = mesh.allTriangles();
        size_t n = mesh.vertices.size();
        data->indices.reserve(tris.size());
        for (uint32_t i : tris) {
            if (i >= n) {
                log::warning("physics: mesh '" + mesh.name + "' has a triangle index out of range");
                return nullptr;
            }
            data->indices.push_back(static_cast<int>(i));
        }
        if (data->indices.size() < 3) return nullptr;
        data->vertices.reserve(n * 3);
        for (const glm::vec3& v : mesh.vertices)
            data->vertices.insert(data->vertices.end(), {v.x, v.y, v.z});
        if (mesh.uv.size() == n) data->uv = mesh.uv;
        data->array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(data->indices.size() / 3), data->indices.data(),
            3 * static_cast<int>(sizeof(int)), static_cast<int>(n), data->vertices.data(),
            3 * static_cast<int>(sizeof(btScalar)));
        data->bvh = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
        return data;
    }

    // Rebuilds the shape from the collider's fields and its object's scale.
    void buildShape(ColliderRecord& rec) {
        ShapeKey k = keyOf(rec);
        const ShapeKey old = rec.key;
        rec.key = k;
        rec.built = true;
        glm::vec3 s = glm::abs(k.scale);
        switch (rec.kind) {
            case ShapeKind::Box:
                rec.shape = std::make_unique<btBoxShape>(
                    bt(glm::max(glm::abs(k.size) * s * 0.5f, glm::vec3(kMinExtent))));
                break;
            case ShapeKind::Sphere:
                rec.shape = std::make_unique<btSphereShape>(
                    std::max(std::abs(k.radius) * std::max({s.x, s.y, s.z}), kMinExtent));
                break;
            case ShapeKind::Mesh: {
                rec.shape.reset();
                if (!k.mesh) {
                    log::warning("physics: MeshCollider on '" + rec.collider->name() +
                                 "' has no mesh");
                    rec.mesh.reset();
                    break;
                }
                if (!rec.mesh || old.mesh != k.mesh || old.meshVersion != k.meshVersion)
                    rec.mesh = buildMesh(*k.mesh);
                if (!rec.mesh) {
                    log::warning("physics: MeshCollider on '" + rec.collider->name() +
                                 "' has no triangles");
                    break;
                }
                rec.shape = std::make_unique<btScaledBvhTriangleMeshShape>(rec.mesh->bvh.get(),
                                                                           bt(k.scale));
                break;
            }
            case ShapeKind::None:
                rec.shape.reset();
                break;
        }
    }

    // World pose of a collider's own Bullet object (its centre included).
    btTransform colliderPose(ColliderRecord& rec) {
        const Transform& t = rec.collider->transform();
        rec.lastPos = t.position();
        rec.lastRot = t.rotation();
        rec.lastCenter = rec.collider->center;
        glm::vec3 c = rec.lastRot * (rec.collider->center * rec.key.scale);
        return btTransform(bt(rec.lastRot), bt(rec.lastPos + c));
    }

    void createObject(ColliderRecord& rec) {
        if (!rec.shape) return;
        rec.object = std::make_unique<btCollisionObject>();
        rec.object->setCollisionShape(rec.shape.get());
        rec.object->setUserPointer(&rec);
        rec.object->setUserIndex(ColliderOwner);
        rec.object->setWorldTransform(colliderPose(rec));
        if (rec.body) {
            rec.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            rec.object->setActivationState(DISABLE_DEACTIVATION);
            rec.object->setIgnoreCollisionCheck(rec.body->body.get(), true);
            rec.body->body->setIgnoreCollisionCheck(rec.object.get(), true);
        } else {
            rec.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        }
        world.addCollisionObject(rec.object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }

    void removeObject(ColliderRecord& rec) {
        if (!rec.object) return;
        if (rec.body) rec.body->body->setIgnoreCollisionCheck(rec.object.get(), false);
        park(std::move(rec.object));
    }

    // Radius of the largest sphere about the origin inside a body's own box or sphere; 0 for
    // others.
    static float inscribedRadius(const btCollisionShape* shape) {
        if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
            return static_cast<const btSphereShape*>(shape)->getRadius();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            return half[half.minAxis()];
        }
        return 0;
    }

    void applyFields(BodyRecord& b, btCollisionShape* shape) {
        const Rigidbody& rb = *b.rb;
        b.mass = rb.mass;
        b.kinematic = rb.isKinematic;
        b.gravity = rb.useGravity;
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.constraints = rb.constraints;
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            body.setCollisionFlags(body.getCollisionFlags() |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
            body.forceActivationState(DISABLE_DEACTIVATION);
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            body.setCollisionFlags(body.getCollisionFlags() &
                                   ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.forceActivationState(ACTIVE_TAG);
            float mass = std::max(rb.mass, 1e-6f);
            btVector3 inertia(0.1f * mass, 0.1f * mass,
                              0.1f * mass);  // a unit sphere's when shapeless
            if (shape != &b.empty) shape->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
        }
        // A body moving more than its inscribed radius in a step is swept, so that it stops at a
        // thin wall instead of passing into or through it; Bullet sweeps convex shapes only.
        float inscribed = b.kinematic ? 0.f : inscribedRadius(shape);
        body.setCcdMotionThreshold(inscribed);
        body.setCcdSweptSphereRadius(inscribed * kSweptRadiusFactor);
        body.updateInertiaTensor();
        if (b.gravity) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(world.getGravity());
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        body.setDamping(dampingFor(b.drag, dt), dampingFor(b.angularDrag, dt));
        using namespace RigidbodyConstraints;
        int f = b.constraints;
        body.setLinearFactor(btVector3(f & FreezePositionX ? 0.f : 1.f,
                                       f & FreezePositionY ? 0.f : 1.f,
                                       f & FreezePositionZ ? 0.f : 1.f));
        body.setAngularFactor(btVector3(f & FreezeRotationX ? 0.f : 1.f,
                                        f & FreezeRotationY ? 0.f : 1.f,
                                        f & FreezeRotationZ ? 0.f : 1.f));
    }

    bool fieldsChanged(const BodyRecord& b) const {
        const Rigidbody& rb = *b.rb;
        return b.mass != rb.mass || b.kinematic != rb.isKinematic || b.gravity != rb.useGravity ||
               b.drag != rb.drag || b.angularDrag != rb.angularDrag ||
               b.constraints != rb.constraints;
    }

    // Rebuilds the body's shape from its parts and re-applies its fields.
    void rebuildBody(BodyRecord& b) {
        b.dirty = false;
        if (b.inWorld) world.removeRigidBody(b.body.get());
        b.inWorld = false;
        b.body->setCollisionShape(&b.empty);
        b.compound.reset();
        for (ColliderRecord* p : b.parts)
            if (!p->built || !(p->key == keyOf(*p))) buildShape(*p);
        btCollisionShape* shape = &b.empty;
        const Transform& bt0 = b.rb->transform();
        bool direct = b.parts.size() == 1 &&
                      &b.parts[0]->collider->gameObject() == &b.rb->gameObject() &&
                      b.parts[0]->collider->center == glm::vec3(0) && b.parts[0]->shape;
        if (direct) {
            shape = b.parts[0]->shape.get();
        } else if (!b.parts.empty()) {
            b.compound = std::make_unique<btCompoundShape>();
            glm::quat inv = glm::inverse(bt0.rotation());
            glm::vec3 origin = bt0.position();
            for (ColliderRecord* p : b.parts) {
                const Transform& t = p->collider->transform();
                glm::quat rot = t.rotation();
                glm::vec3 pos = t.position() + rot * (p->collider->center * p->key.scale);
                btTransform local(bt(inv * rot), bt(inv * (pos - origin)));
                // A degenerate part keeps its child slot so that child indices name colliders.
                b.compound->addChildShape(local, p->shape ? p->shape.get() : &b.empty);
            }
            shape = b.compound.get();
        }
        b.body->setCollisionShape(shape);
        applyFields(b, shape);
        world.addRigidBody(b.body.get());
        b.inWorld = true;
    }

    void attach(ColliderRecord& rec, BodyRecord* body, bool rebuild) {
        rec.body = body;
        if (body && rec.kind != ShapeKind::Mesh) {
            body->parts.push_back(&rec);
            if (rebuild) body->dirty = true;
            return;
        }
        if (!rec.built) buildShape(rec);
        if (body) body->followers.push_back(&rec);
        createObject(rec);
    }

    void detach(ColliderRecord& rec, bool rebuild) {
        removeObject(rec);
        BodyRecord* b = rec.body;
        rec.body = nullptr;
        if (!b) return;
        std::erase(b->followers, &rec);
        auto it = std::find(b->parts.begin(), b->parts.end(), &rec);
        if (it == b->parts.end()) return;
        b->parts.erase(it);
        if (rebuild) rebuildBody(*b);
    }

    void syncBody(BodyRecord& b) {
        bool dirty = b.dirty || fieldsChanged(b);
        for (ColliderRecord* p : b.parts)
            if (!dirty && !(p->key == keyOf(*p))) dirty = true;
        if (dirty) rebuildBody(b);
        const Transform& t = b.rb->transform();
        glm::vec3 pos = t.position();
        glm::quat rot = t.rotation();
        if (pos == b.lastPos && rot == b.lastRot) return;
        // Moved by its transform: a kinematic body sweeps there (Bullet derives its velocity),
        // a dynamic one is put there.
        btTransform to(bt(rot), bt(pos));
        b.body->setWorldTransform(to);
        if (!b.kinematic) {
            b.body->setInterpolationWorldTransform(to);
            b.body->activate(true);
        }
        world.updateSingleAabb(b.body.get());
        b.lastPos = pos;
        b.lastRot = rot;
    }

    void syncCollider(ColliderRecord& rec) {
        if (!(rec.key == keyOf(rec))) {
            removeObject(rec);
            buildShape(rec);
            createObject(rec);
            return;
        }
        if (!rec.object) return;
        const Transform& t = rec.collider->transform();
        if (t.position() == rec.lastPos && t.rotation() == rec.lastRot &&
            rec.collider->center == rec.lastCenter)
            return;
        rec.object->setWorldTransform(colliderPose(rec));
        world.updateSingleAabb(rec.object.get());
    }

    void sync() {
        removeLeaving();
        for (BodyRecord* b : bodyList)
            if (b) syncBody(*b);
        for (auto& [c, rec] : colliders)
            if (!rec.body || rec.kind == ShapeKind::Mesh) syncCollider(rec);
    }

    void writeBack() {
        for (BodyRecord* b : bodyList) {
            if (!b || b->kinematic || !b->body->isActive()) continue;
            const btTransform& w = b->body->getWorldTransform();
            Transform& t = b->rb->transform();
            t.setPosition(gl(w.getOrigin()));
            t.setRotation(glm::normalize(gl(w.getRotation())));
            b->lastPos = t.position();
            b->lastRot = t.rotation();
        }
    }

    glm::vec3 velocityAt(const ColliderRecord& c, const glm::vec3& p) const {
        const BodyRecord* b = c.body;
        if (!b) return {0, 0, 0};
        glm::vec3 origin = gl(b->body->getWorldTransform().getOrigin());
        return b->preVel + glm::cross(b->preAng, p - origin);
    }

    void gatherContacts() {
        ++stepCount;
        nextPairs.clear();
        nextApproaching.clear();
        int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int n = m->getNumContacts();
            for (int j = 0; j < n; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                ColliderRecord* c0 = colliderOf(m->getBody0(), pt.m_index0);
                ColliderRecord* c1 = colliderOf(m->getBody1(), pt.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                bool swap = c0->id > c1->id;
                ColliderRecord* a = swap ? c1 : c0;
                ColliderRecord* b = swap ? c0 : c1;
                uint64_t key = (static_cast<uint64_t>(a->id) << 32) | b->id;
                glm::vec3 point = gl((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                glm::vec3 normal = gl(pt.m_normalWorldOnB);  // from body1 towards body0
                if (swap) normal = -normal;
                if (pt.getDistance() > kTouchDistance) {
                    glm::vec3 rel = velocityAt(*a, point) - velocityAt(*b, point);
                    float approach = std::max(0.f, -glm::dot(rel, normal));
                    auto [it, inserted] =
                        nextApproaching.try_emplace(key, Approach{rel, approach, stepCount});
                    if (!inserted && approach > it->second.approach)
                        it->second = {rel, approach, stepCount};
                    continue;
                }
                auto [it, inserted] = nextPairs.try_emplace(key);
                PairState& p = it->second;
                if (inserted) {
                    p.a = a->ref;
                    p.b = b->ref;
                    p.bodyA = a->body ? a->body->ref : Ref<Rigidbody>();
                    p.bodyB = b->body ? b->body->ref : Ref<Rigidbody>();
                    p.relVel = velocityAt(*a, point) - velocityAt(*b, point);
                    p.approach = std::max(0.f, -glm::dot(p.relVel, normal));
                }
                if (p.points.size() < kMaxContacts)
                    p.points.push_back({point, normal, pt.getDistance(), a->ref, b->ref});
            }
        }
        takeImpactsFromApproach();
    }

    // A pair entering now may have been stopped by the solver while still apart: its impact is
    // the fastest approach of the last steps before. Pairs apart keep that approach for a while.
    void takeImpactsFromApproach() {
        auto recent = [&](const Approach& x, uint64_t age) { return stepCount - x.step <= age; };
        for (auto& [key, p] : nextPairs) {
            if (pairs.count(key)) continue;
            auto it = approaching.find(key);
            if (it != approaching.end() && recent(it->second, kImpactSteps) &&
                it->second.approach > p.approach) {
                p.relVel = it->second.relVel;
                p.approach = it->second.approach;
            }
        }
        for (auto it = nextApproaching.begin(); it != nextApproaching.end();) {
            if (nextPairs.count(it->first)) {
                it = nextApproaching.erase(it);
                continue;
            }
            auto old = approaching.find(it->first);
            if (old != approaching.end() && recent(old->second, kImpactSteps - 1) &&
                old->second.approach > it->second.approach)
                it->second = old->second;
            ++it;
        }
        std::swap(approaching, nextApproaching);
    }

    enum class Call { Enter, Stay, Exit };

    static bool alive(const Ref<Collider>& c) { return c && c->isActiveAndEnabled(); }

    // Calls every enabled component of the collider's object and of its body's object.
    void callSide(const Ref<Collider>& self, const Ref<Rigidbody>& body, const Collision& c,
                  Call call, const PairState& p) {
        receivers.clear();
        for (auto& comp : self->gameObject().components()) receivers.emplace_back(comp.get());
        if (body && &body->gameObject() != &self->gameObject())
            for (auto& comp : body->gameObject().components()) receivers.emplace_back(comp.get());
        auto list = std::move(receivers);
        receivers.clear();
        for (auto& r : list) {
            Component* comp = r.get();
            if (!comp || !comp->isActiveAndEnabled()) continue;
            switch (call) {
                case Call::Enter:
                    comp->onCollisionEnter(c);
                    break;
                case Call::Stay:
                    comp->onCollisionStay(c);
                    break;
                case Call::Exit:
                    comp->onCollisionExit(c);
                    break;
            }
            // A handler may have removed either side.
            if (!alive(p.a) || !alive(p.b)) break;
        }
        receivers = std::move(list);
    }

    void deliver(const PairState& p, Call call) {
        if (!alive(p.a) || !alive(p.b)) return;
        Collision forA;
        forA.relativeVelocity = p.relVel;
        forA.approachSpeed = p.approach;
        forA.collider = p.b;
        forA.gameObject = Ref<GameObject>(&p.b->gameObject());
        forA.rigidbody = p.bodyB;
        if (call != Call::Exit) forA.contacts = p.points;
        Collision forB;
        forB.relativeVelocity = -p.relVel;
        forB.approachSpeed = p.approach;
        forB.collider = p.a;
        forB.gameObject = Ref<GameObject>(&p.a->gameObject());
        forB.rigidbody = p.bodyA;
        if (call != Call::Exit) {
            forB.contacts = p.points;
            for (ContactPoint& cp : forB.contacts) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
        }
        callSide(p.a, p.bodyA, forA, call, p);
        if (!alive(p.a) || !alive(p.b)) return;
        callSide(p.b, p.bodyB, forB, call, p);
    }

    void dispatchCollisions() {
        gatherContacts();
        std::vector<std::pair<const PairState*, Call>> calls;
        calls.reserve(nextPairs.size() + pairs.size());
        for (auto& [key, p] : nextPairs)
            calls.emplace_back(&p, pairs.count(key) ? Call::Stay : Call::Enter);
        for (auto& [key, p] : pairs)
            if (!nextPairs.count(key)) calls.emplace_back(&p, Call::Exit);
        // Handlers cannot touch the two maps: they are swapped only after all calls.
        for (auto& [p, call] : calls) deliver(*p, call);
        std::swap(pairs, nextPairs);
    }

    bool query(const Ray& ray, float maxDistance, int layerMask, bool all,
               std::vector<RaycastHit>& out) {
        sync();
        float len = glm::length(ray.direction);
        if (len <= 0 || !(maxDistance > 0) || world.getNumCollisionObjects() == 0) return false;
        glm::vec3 dir = ray.direction / len;
        // A finite ray reaching just past the world's bounds keeps Bullet's float fractions
        // precise.
        btVector3 mn, mx;
        broadphase.getBroadphaseAabb(mn, mx);
        glm::vec3 lo = gl(mn), hi = gl(mx);
        float reach = 0;
        for (int i = 0; i < 8; ++i) {
            glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
            reach = std::max(reach, glm::length(corner - ray.origin));
        }
        float length = std::min(maxDistance, reach + 1);
        btVector3 from = bt(ray.origin), to = bt(ray.origin + dir * length);
        RayCollector cb(layerMask, all);
        world.rayTest(from, to, cb);
        for (const RawHit& h : cb.hits) {
            RaycastHit hit;
            hit.distance = h.fraction * length;
            hit.point = ray.origin + dir * hit.distance;
            hit.normal = glm::normalize(gl(h.normal));
            hit.collider = h.rec->ref;
            hit.rigidbody = h.rec->body ? h.rec->body->ref : Ref<Rigidbody>();
            hit.triangleIndex = h.triangle;
            if (h.triangle >= 0) refineMeshHit(*h.rec, ray.origin, dir, hit);
            if (hit.distance <= maxDistance) out.push_back(hit);
        }
        std::sort(out.begin(), out.end(),
                  [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
        return !out.empty();
    }

    // Exact point, face normal, barycentric and texture coordinates on the hit triangle.
    void refineMeshHit(const ColliderRecord& rec, const glm::vec3& origin, const glm::vec3& dir,
                       RaycastHit& hit) {
        const MeshData* m = rec.mesh.get();
        if (!m || !rec.object) return;
        size_t t = static_cast<size_t>(hit.triangleIndex) * 3;
        if (t + 2 >= m->indices.size()) return;
        const btTransform& w = rec.object->getWorldTransform();
        btVector3 scale = bt(rec.key.scale);
        glm::vec3 v[3];
        for (int k = 0; k < 3; ++k) {
            size_t vi = static_cast<size_t>(m->indices[t + static_cast<size_t>(k)]) * 3;
            btVector3 local(m->vertices[vi], m->vertices[vi + 1], m->vertices[vi + 2]);
            v[k] = gl(w * (local * scale));
        }
        glm::dvec3 e1 = glm::dvec3(v[1] - v[0]), e2 = glm::dvec3(v[2] - v[0]), d(dir);
        glm::dvec3 p = glm::cross(d, e2);
        double det = glm::dot(e1, p);
        if (std::abs(det) < 1e-12) return;
        glm::dvec3 s = glm::dvec3(origin) - glm::dvec3(v[0]);
        double b1 = glm::dot(s, p) / det;
        glm::dvec3 q = glm::cross(s, e1);
        double b2 = glm::dot(d, q) / det;
        double dist = glm::dot(e2, q) / det;
        constexpr double slack = 1e-4;
        if (b1 < -slack || b2 < -slack || b1 + b2 > 1 + slack || dist < 0) return;
        hit.distance = static_cast<float>(dist);
        hit.point = origin + dir * hit.distance;
        glm::vec3 n = glm::normalize(glm::vec3(glm::cross(e1, e2)));
        hit.normal = glm::dot(n, dir) > 0 ? -n : n;
        hit.barycentricCoordinate = glm::vec3(static_cast<float>(1 - b1 - b2),
                                              static_cast<float>(b1), static_cast<float>(b2));
        if (!m->uv.empty()) {
            const glm::vec2* uv = m->uv.data();
            auto i0 = static_cast<size_t>(m->indices[t]),
                 i1 = static_cast<size_t>(m->indices[t + 1]),
                 i2 = static_cast<size_t>(m->indices[t + 2]);
            hit.textureCoord = uv[i0] * hit.barycentricCoordinate.x +
                               uv[i1] * hit.barycentricCoordinate.y +
                               uv[i2] * hit.barycentricCoordinate.z;
        }
    }

    BodyRecord* bodyRec(const Rigidbody& rb) {
        auto it = bodies.find(&rb);
        return it == bodies.end() ? nullptr : &it->second;
    }

    // A body about to be pushed takes its current shape and fields (mass, kinematic) first.
    BodyRecord* freshBody(const Rigidbody& rb) {
        BodyRecord* b = bodyRec(rb);
        if (b && (b->dirty || fieldsChanged(*b))) rebuildBody(*b);
        return b;
    }
};

// ---- PhysicsWorld ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    if (g_world) log::warning("physics: a second physics world replaces the first");
    g_world = this;
}

PhysicsWorld::~PhysicsWorld() {
    if (g_world == this) g_world = nullptr;
}

PhysicsWorld* PhysicsWorld::current() {
    return g_world;
}

void PhysicsWorld::addCollider(Collider& collider) {
    Impl& m = *impl_;
    auto [it, added] = m.colliders.try_emplace(&collider);
    if (!added) return;
    ColliderRecord& r = it->second;
    r.collider = &collider;
    r.ref = Ref<Collider>(&collider);
    r.id = m.nextId++;
    if (dynamic_cast<BoxCollider*>(&collider))
        r.kind = ShapeKind::Box;
    else if (dynamic_cast<SphereCollider*>(&collider))
        r.kind = ShapeKind::Sphere;
    else if (dynamic_cast<MeshCollider*>(&collider))
        r.kind = ShapeKind::Mesh;
    m.attach(r, m.findBody(collider), true);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    Impl& m = *impl_;
    auto it = m.colliders.find(&collider);
    if (it == m.colliders.end()) return;
    m.detach(it->second, true);
    m.colliders.erase(it);
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    Impl& m = *impl_;
    auto [at, added] = m.bodies.try_emplace(&rb);
    if (!added) return;
    BodyRecord& b = at->second;
    b.rb = &rb;
    b.ref = Ref<Rigidbody>(&rb);
    b.body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &b.empty));
    b.body->setUserPointer(&b);
    b.body->setUserIndex(BodyOwner);
    b.body->setSleepingThresholds(0.2f, 0.2f);
    b.lastPos = rb.transform().position();
    b.lastRot = rb.transform().rotation();
    btTransform pose(bt(b.lastRot), bt(b.lastPos));
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.listSlot = m.bodyList.size();
    m.bodyList.push_back(&b);
    // Colliders below that now belong to this body move into it.
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>(true)) {
        auto it = m.colliders.find(c);
        if (it == m.colliders.end() || it->second.body == &b || m.findBody(*c) != &b) continue;
        m.detach(it->second, true);
        m.attach(it->second, &b, false);
    }
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    Impl& m = *impl_;
    auto it = m.bodies.find(&rb);
    if (it == m.bodies.end()) return;
    BodyRecord& b = it->second;
    std::vector<ColliderRecord*> members = std::move(b.parts);
    members.insert(members.end(), b.followers.begin(), b.followers.end());
    for (ColliderRecord* c : b.followers) m.removeObject(*c);
    if (b.inWorld) m.park(std::move(b.body));
    b.inWorld = false;
    for (ColliderRecord* c : members) c->body = nullptr;
    if (b.listSlot < m.bodyList.size() && m.bodyList[b.listSlot] == &b) {
        m.bodyList[b.listSlot] = nullptr;
        m.bodyGaps = true;
    }
    m.bodies.erase(it);
    // Its colliders stay, in a body further up or static, unless their object is being destroyed:
    // those never come back, and re-homing them first would build a shape per collider only to
    // drop it again in the same frame.
    for (ColliderRecord* c : members) {
        if (c->collider->gameObject().isDestroying()) {
            m.colliders.erase(c->collider);
            continue;
        }
        c->built = false;
        m.attach(*c, m.findBody(*c->collider), true);
    }
}

void PhysicsWorld::step(float dt) {
    Impl& m = *impl_;
    m.closeBodyGaps();
    if (dt != m.dt) {
        m.dt = dt;
        for (BodyRecord* b : m.bodyList) b->drag = -1;  // damping depends on the step
    }
    m.sync();
    m.world.stepSimulation(dt, 0);
    m.writeBack();
    m.dispatchCollisions();
}

void PhysicsWorld::syncFromScene() {
    impl_->sync();
}

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    if (!impl_->query(ray, maxDistance, layerMask, false, hits)) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    impl_->query(ray, maxDistance, layerMask, true, hits);
    return hits;
}

glm::vec3 PhysicsWorld::gravity() const {
    return gl(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    impl_->world.setGravity(bt(g));
    for (BodyRecord* b : impl_->bodyList)
        if (b) b->body->activate(true);
}

Rigidbody* PhysicsWorld::bodyOf(const Collider& collider) const {
    auto it = impl_->colliders.find(&collider);
    if (it == impl_->colliders.end() || !it->second.body) return nullptr;
    return it->second.body->rb;
}

glm::vec3 PhysicsWorld::velocity(const Rigidbody& rb) const {
    BodyRecord* b = impl_->bodyRec(rb);
    return b ? gl(b->body->getLinearVelocity()) : glm::vec3(0);
}

// Setting a velocity needs no rebuild first: it does not depend on the mass, and a rebuild keeps
// a dynamic body's velocity (a body turned kinematic drops it then, as it would now).
void PhysicsWorld::setVelocity(Rigidbody& rb, const glm::vec3& v) {
    BodyRecord* b = impl_->bodyRec(rb);
    if (!b || rb.isKinematic) return;
    b->body->setLinearVelocity(bt(v));
    b->body->activate(true);
}

glm::vec3 PhysicsWorld::angularVelocity(const Rigidbody& rb) const {
    BodyRecord* b = impl_->bodyRec(rb);
    return b ? gl(b->body->getAngularVelocity()) : glm::vec3(0);
}

void PhysicsWorld::setAngularVelocity(Rigidbody& rb, const glm::vec3& w) {
    BodyRecord* b = impl_->bodyRec(rb);
    if (!b || rb.isKinematic) return;
    b->body->setAngularVelocity(bt(w));
    b->body->activate(true);
}

void PhysicsWorld::applyForce(Rigidbody& rb, const glm::vec3& force, ForceMode mode,
                              const glm::vec3* worldPoint) {
    BodyRecord* b = impl_->freshBody(rb);
    if (!b || rb.isKinematic || b->kinematic) return;
    btRigidBody& body = *b->body;
    btScalar invMass = body.getInvMass();
    if (invMass <= 0) return;
    btVector3 f = bt(force);
    bool impulse = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f /= invMass;
    btVector3 rel =
        worldPoint ? bt(*worldPoint) - body.getWorldTransform().getOrigin() : btVector3(0, 0, 0);
    if (impulse)
        body.applyImpulse(f, rel);
    else
        body.applyForce(f, rel);
    body.activate(true);
}

void PhysicsWorld::applyTorque(Rigidbody& rb, const glm::vec3& torque, ForceMode mode) {
    BodyRecord* b = impl_->freshBody(rb);
    if (!b || rb.isKinematic || b->kinematic) return;
    btRigidBody& body = *b->body;
    btVector3 t = bt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Angular acceleration to torque: multiply by the world inertia tensor.
        btMatrix3x3 inv = body.getInvInertiaTensorWorld();
        if (inv.determinant() == 0) return;
        t = inv.inverse() * t;
    }
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)
        body.applyTorqueImpulse(t);
    else
        body.applyTorque(t);
    body.activate(true);
}

bool PhysicsWorld::isSleeping(const Rigidbody& rb) const {
    BodyRecord* b = impl_->bodyRec(rb);
    return b && !b->body->isActive();
}

void PhysicsWorld::wakeUp(Rigidbody& rb) {
    if (BodyRecord* b = impl_->bodyRec(rb)) b->body->activate(true);
}

// ---- facade --------------------------------------------------------------------------------

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    PhysicsWorld* w = PhysicsWorld::current();
    return w && w->raycast(ray, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, int layerMask) {
    PhysicsWorld* w = PhysicsWorld::current();
    return w ? w->raycastAll(ray, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

glm::vec3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::current();
    return w ? w->gravity() : glm::vec3(0, -9.81f, 0);
}

void Physics::setGravity(const glm::vec3& g) {
    if (PhysicsWorld* w = PhysicsWorld::current())
        w->setGravity(g);
    else
        log::warning("physics: setGravity without a physics world");
}

void installPhysics(Engine& engine) {
    if (engine.subsystem<PhysicsSystem>()) {
        log::warning("physics: already installed");
        return;
    }
    PhysicsWorld& world = engine.addSubsystem<PhysicsSystem>().world();
    for (Rigidbody* rb : engine.findComponents<Rigidbody>()) world.addBody(*rb);
    for (Collider* c : engine.findComponents<Collider>()) world.addCollider(*c);
}

}  // namespace eng
