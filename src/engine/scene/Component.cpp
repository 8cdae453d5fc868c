/*
 * Forwards a component's calls to its game object or to the engine, which keeps the coroutines and
 * delayed calls under the component as owner. The owner pointer is not checked and is still null
 * in a component's constructor, so these accessors work only after attachment.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Engine.h"

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    // Setting the current value again returns early and does not reach the engine.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine::Instance()->RefreshComponent(this, false);
}

Coroutine Component::StartCoroutine(Task task) { return Engine::Instance()->StartCoroutine(this, std::move(task)); }

void Component::StopCoroutine(Coroutine coroutine) { Engine::Instance()->StopCoroutine(coroutine.id); }

void Component::StopAllCoroutines() { Engine::Instance()->StopCoroutinesOf(this); }

void Component::Invoke(std::function<void()> fn, float seconds) {
    Engine::Instance()->AddDelayedCall(this, std::move(fn), seconds, 0.f);
}

void Component::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    // Invoke passes a rate of 0 for a single call, so a rate of zero or less is raised to a tiny
    // positive one to keep repeating.
    Engine::Instance()->AddDelayedCall(this, std::move(fn), delay, rate > 0.f ? rate : 0.0001f);
}

void Component::CancelInvoke() { Engine::Instance()->CancelDelayedCalls(this); }

bool Component::IsInvoking() const { return Engine::Instance()->HasDelayedCalls(this); }
