#pragma once
// Event lists bound in scenes (buttons, triggers, animation ends), and the
// lock-free static event for handler lists updated by compare-and-swap.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // --- Listeners ---------------------------------------------------------------
    // Adds a listener; the id removes it again.
    ListenerId AddListener(Listener fn) {
        ListenerId id = ++impl_->nextId;
        impl_->listeners.emplace_back(id, std::move(fn));
        return id;
    }
    void RemoveListener(ListenerId id) {
        auto& l = impl_->listeners;
        for (auto it = l.begin(); it != l.end(); ++it)
            if (it->first == id) {
                l.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { impl_->listeners.clear(); }
    size_t GetListenerCount() const { return impl_->listeners.size(); }

    // --- Raising -----------------------------------------------------------------
    // Calls every listener in order; listeners may add or remove listeners meanwhile
    // (changes apply from the next raise).
    void Invoke(Args... args) const {
        auto keep = impl_;
        auto snapshot = keep->listeners;
        for (auto& [id, fn] : snapshot)
            if (fn) fn(args...);
    }

    // A connection that removes its listener when it goes out of scope.
    class Scoped {
    public:
        Scoped() = default;
        Scoped(std::weak_ptr<void> impl, ListenerId id, void (*remove)(void*, ListenerId))
            : impl_(std::move(impl)), id_(id), remove_(remove) {}
        Scoped(Scoped&& o) noexcept { *this = std::move(o); }
        Scoped& operator=(Scoped&& o) noexcept {
            Reset();
            impl_ = std::move(o.impl_);
            id_ = std::exchange(o.id_, 0);
            remove_ = o.remove_;
            return *this;
        }
        ~Scoped() { Reset(); }
        void Reset() {
            if (auto p = impl_.lock(); p && id_) remove_(p.get(), id_);
            impl_.reset();
            id_ = 0;
        }

    private:
        std::weak_ptr<void> impl_;
        ListenerId id_ = 0;
        void (*remove_)(void*, ListenerId) = nullptr;
    };
    // Adds a listener tied to the returned connection's lifetime.
    [[nodiscard]] Scoped Connect(Listener fn) {
        ListenerId id = AddListener(std::move(fn));
        return Scoped(std::weak_ptr<void>(std::static_pointer_cast<void>(impl_)), id, [](void* p, ListenerId i) {
            auto& l = static_cast<Impl*>(p)->listeners;
            for (auto it = l.begin(); it != l.end(); ++it)
                if (it->first == i) {
                    l.erase(it);
                    return;
                }
        });
    }

private:
    struct Impl {
        std::vector<std::pair<ListenerId, Listener>> listeners;
        ListenerId nextId = 0;
    };
    std::shared_ptr<Impl> impl_ = std::make_shared<Impl>();
};

// A static event whose handler list is an immutable snapshot behind an atomic
// shared pointer: adds and removes are compare-and-swap loops, raising reads one
// snapshot, so any thread may subscribe while the main thread raises.
template <class... Args>
class AtomicEvent {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener fn) {
        ListenerId id = nextId_.fetch_add(1) + 1;
        auto current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(current ? *current : List{});
            next->emplace_back(id, fn);
            if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return id;
        }
    }
    void RemoveListener(ListenerId id) {
        auto current = list_.load();
        for (;;) {
            if (!current) return;
            auto next = std::make_shared<List>();
            for (auto& e : *current)
                if (e.first != id) next->push_back(e);
            if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }
    void RemoveAllListeners() { list_.store(nullptr); }
    void Invoke(Args... args) const {
        auto snapshot = list_.load();
        if (!snapshot) return;
        for (auto& [id, fn] : *snapshot) fn(args...);
    }
    size_t GetListenerCount() const {
        auto s = list_.load();
        return s ? s->size() : 0;
    }

private:
    using List = std::vector<std::pair<ListenerId, Listener>>;
    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<ListenerId> nextId_{0};
};
