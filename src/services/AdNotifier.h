#pragma once
// The subscription lists of an ad network and the delivery of its
// notifications, shared by the test network and the fake. Delivery holds a
// (re-entrant) delivery lock, and Unsubscribe takes it too, so once
// Unsubscribe returns, none of that subscription's handlers is running.
#include <mutex>
#include <vector>

#include "services/AdNetwork.h"

class AdNotifier {
public:
    // --- Subscriptions (any thread) ---------------------------------------------------------------
    ListenerId SubscribeSdkInitialized(std::function<void()> handler);
    ListenerId Subscribe(AdFormat format, AdEvent event, AdHandler handler);
    void Unsubscribe(ListenerId id);
    // Number of live subscriptions for one notification (tests check de-duplication).
    int SubscriberCount(AdFormat format, AdEvent event) const;

    // --- Delivery (on the thread that calls) -----------------------------------------------------
    void DeliverSdkInitialized();
    void Deliver(AdFormat format, AdEvent event, const std::string& adUnitId, const AdInfo& info);

private:
    struct Entry {
        ListenerId id;
        bool sdkInitialized;
        AdFormat format;
        AdEvent event;
        AdHandler handler;
        std::function<void()> initHandler;
    };
    std::vector<Entry> Matching(bool sdkInitialized, AdFormat format, AdEvent event) const;

    mutable std::mutex listMutex_;
    std::recursive_mutex deliveryMutex_;
    std::vector<Entry> entries_;
    ListenerId nextId_ = 0;
};
