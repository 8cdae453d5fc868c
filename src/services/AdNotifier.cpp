/*
 * Keeps one list of subscriptions for both SDK start-up and ad notifications, and calls the
 * matching handlers on the delivering thread. Two locks divide the work: listMutex_ guards the
 * list for short moments, while deliveryMutex_ is held for a whole round of handlers. A delivery
 * takes deliveryMutex_ first and listMutex_ inside it, so nothing here may wait for a delivery
 * while holding listMutex_.
 */
#include "services/AdNotifier.h"

#include <algorithm>

ListenerId AdNotifier::SubscribeSdkInitialized(std::function<void()> handler) {
    std::lock_guard lock(listMutex_);
    ListenerId id = ++nextId_;
    // The format and event are placeholders; Matching ignores them for start-up entries.
    entries_.push_back({id, true, AdFormat::Interstitial, AdEvent::Loaded, nullptr, std::move(handler)});
    return id;
}

ListenerId AdNotifier::Subscribe(AdFormat format, AdEvent event, AdHandler handler) {
    std::lock_guard lock(listMutex_);
    ListenerId id = ++nextId_;
    entries_.push_back({id, false, format, event, std::move(handler), nullptr});
    return id;
}

void AdNotifier::Unsubscribe(ListenerId id) {
    {
        // This scope must end before the wait below: a running delivery may still need listMutex_
        // to collect its entries, and holding it here would deadlock both threads.
        std::lock_guard lock(listMutex_);
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; }),
                       entries_.end());
    }
    // Wait out a delivery that may still be running the removed handler.
    std::lock_guard wait(deliveryMutex_);
}

int AdNotifier::SubscriberCount(AdFormat format, AdEvent event) const {
    return static_cast<int>(Matching(false, format, event).size());
}

std::vector<AdNotifier::Entry> AdNotifier::Matching(bool sdkInitialized, AdFormat format, AdEvent event) const {
    // Returns copies, so handlers run without listMutex_ and can subscribe without disturbing the
    // loop; an entry added meanwhile is first served by the next delivery.
    std::lock_guard lock(listMutex_);
    std::vector<Entry> out;
    for (const Entry& e : entries_)
        if (e.sdkInitialized == sdkInitialized && (sdkInitialized || (e.format == format && e.event == event)))
            out.push_back(e);
    return out;
}

void AdNotifier::DeliverSdkInitialized() {
    std::lock_guard delivering(deliveryMutex_);
    for (auto& e : Matching(true, AdFormat::Interstitial, AdEvent::Loaded))
        if (e.initHandler) e.initHandler();
}

void AdNotifier::Deliver(AdFormat format, AdEvent event, const std::string& adUnitId, const AdInfo& info) {
    std::lock_guard delivering(deliveryMutex_);
    for (auto& e : Matching(false, format, event))
        if (e.handler) e.handler(adUnitId, info);
}
