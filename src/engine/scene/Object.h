#pragma once
// Base of everything the scene owns (game objects and components): an id and a
// shared handle that weak refs read, so a destroyed object reads as empty.
#include <cstdint>
#include <memory>
#include <vector>

class Object;
class GameObject;
struct Prefab;
struct Vector3;
struct Quaternion;
class Transform;

using ObjectId = uint64_t;

// The shared cell weak refs point at; nulled when the object is destroyed.
struct ObjectHandle {
    Object* ptr = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // --- Identity -------------------------------------------------------------
    // Unique for the whole run; never reused.
    ObjectId GetInstanceID() const { return id_; }
    const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }
    // True once Destroy was asked for (the object still exists until the frame ends).
    bool IsDestroyRequested() const { return destroyRequested_; }

    // --- Scene-wide operations ---------------------------------------------------
    // Destroys at the end of the frame (after `delay` seconds of scaled time when > 0).
    static void Destroy(Object* obj, float delay = 0.f);
    // Destroys now; for engine shutdown and tests, never from inside a pass.
    static void DestroyImmediate(Object* obj);
    // Keeps a root object (and its tree) across single scene loads.
    static void DontDestroyOnLoad(GameObject* obj);
    // Builds a prefab's tree; its components wake when the build returns.
    static GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    static GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);
    // First component of type T on an active object of the loaded scenes.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

private:
    friend class Engine;
    ObjectId id_;
    std::shared_ptr<ObjectHandle> handle_;
    bool destroyRequested_ = false;
};
