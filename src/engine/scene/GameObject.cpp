/*
 * Implements a game object's teardown, switches and scene lookups, leaving creation, attachment
 * and activation to the engine. Lookups scan the engine's object list linearly in creation order
 * and skip inactive objects and those awaiting destruction.
 */
#include "engine/scene/GameObject.h"

#include "engine/time/Engine.h"

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Instance()->CreateGameObject(std::move(name), parent);
}

// Pops from the back, so components go in reverse order and the first is left for last; clear()
// alone would not promise an order.
GameObject::~GameObject() {
    // Components go before the transform they may still read.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

void GameObject::SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

// Changes only the object's own flag; activeInHierarchy_ is not touched here but left to the
// engine's propagation.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Engine::Instance()->PropagateActive(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) { Engine::Instance()->AttachComponent(this, std::move(c)); }

const std::vector<std::unique_ptr<GameObject>>& AllGameObjects() { return Engine::Instance()->objects(); }

namespace {
bool Findable(const GameObject* go) { return !go->IsDestroyRequested() && go->activeInHierarchy(); }
}  // namespace

// A path splits at its first slash: "a/b/c" looks for a root "a" and asks its transform for "b/c".
// If one root named "a" yields no active match, later roots of that name are still tried.
GameObject* GameObject::Find(std::string_view name) {
    auto slash = name.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = name.substr(0, slash);
        for (auto& go : AllGameObjects())
            if (Findable(go.get()) && !go->transform()->parent() && go->name() == rootName)
                if (Transform* t = go->transform()->Find(name.substr(slash + 1)))
                    if (Findable(t->gameObject())) return t->gameObject();
        return nullptr;
    }
    for (auto& go : AllGameObjects())
        if (Findable(go.get()) && go->name() == name) return go.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto& go : AllGameObjects())
        if (Findable(go.get()) && go->tag() == tag) return go.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& go : AllGameObjects())
        if (Findable(go.get()) && go->tag() == tag) out.push_back(go.get());
    return out;
}
