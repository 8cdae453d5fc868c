#pragma once
// The level scene of LevelFixture.h with the completion flow's objects: the
// complete panel and its controller, the mode-end panels, the coin labels
// with their counters, the loading covers, the rate panel with its manager,
// the black cover, and scenes 2 and 4 registered so exits can be observed.
#include <vector>

#include "game/ads/RateUsManager.h"
#include "game/frontend/TopBarHandler.h"
#include "game/level/CashIncrement.h"
#include "game/level/LevelCompleteUI.h"
#include "game/level/LevelFixture.h"
#include "services/ScriptedReviewService.h"

struct CompletionWorld {
    // Set by the scene build (declared before the world, which builds them).
    LevelCompleteUI* ui = nullptr;
    RateUsManager* rate = nullptr;
    GameObject* blackPanel = nullptr;
    // Scene loads that happened: (build index, DataStorage::current_level then).
    struct Load {
        int scene, slot;
    };
    std::vector<Load> loads;

    LevelWorld lw;

    explicit CompletionWorld(LevelWorld::Options o = {}) : lw(WithPanels(std::move(o))) {
        CashIncrement::totalCountPlayed = 0;
        SceneManager::RegisterScene(2, "MainMenu", [this] { loads.push_back({2, DataStorage::current_level}); });
        SceneManager::RegisterScene(4, "GamePlay", [this] { loads.push_back({4, DataStorage::current_level}); });
        PlayerPrefs::SetInt("Start_From_Level_Selection", 1);
    }

    MainScript& main() { return *lw.main; }
    UIObj& ui_() { return lw.main->CanvasObj; }
    ScriptedReviewService& review() { return *lw.fakes.review; }
    std::vector<std::string> events() { return lw.fakes.analytics->names(); }
    int Count(const std::string& event) { return lw.fakes.analytics->Count(event); }
    bool Active(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

    // Frames until a scene load happened (at most `seconds` of frames).
    bool RunUntilLoad(double seconds = 10.0) {
        return lw.w.TickUntil([this] { return !loads.empty(); }, static_cast<int>(seconds / lw.w.dt()));
    }

private:
    LevelWorld::Options WithPanels(LevelWorld::Options o) {
        auto more = o.scene;
        o.scene = [this, more](MainScript& m) {
            Build(m);
            if (more) more(m);
        };
        return o;
    }

    void Build(MainScript& m) {
        UIObj& c = m.CanvasObj;
        GameObject* canvas = GameObject::Create("CompletionCanvas");
        auto make = [&](const char* name, Transform* parent, bool active) {
            GameObject* go = GameObject::Create(name, parent ? parent : canvas->transform());
            go->SetActive(active);
            return go;
        };
        // The complete panel carries its controller; it wakes when first shown.
        GameObject* panel = make("LevelCompleteScreen", nullptr, false);
        c.LevelCompleteScreen = panel;
        ui = panel->AddComponent<LevelCompleteUI>();
        ui->CompleteScreen = make("CompleteScreen", panel->transform(), false);
        ui->RateUsScreen = make("RateUsScreen", panel->transform(), true);
        ui->OfferScreen = make("OfferScreen", panel->transform(), true);
        ui->DoubleReward = make("DoubleRewardOffer", panel->transform(), false);
        ui->Buttons = make("Buttons", panel->transform(), true);
        ui->InnerPanel = make("InnerPanel", panel->transform(), true);
        GameObject* left = make("Left", panel->transform(), true);
        left->transform()->SetPosition({-300, 0, 0});
        GameObject* middle = make("Middle", panel->transform(), true);
        middle->transform()->SetPosition({0, 0, 0});
        ui->Panel_Position_Left = left->transform();
        ui->Panel_Position_Middle = middle->transform();
        c.RateUsScreen = ui->RateUsScreen;
        c.DoubleReward = ui->DoubleReward;

        c.StuntModeComplete = make("StuntModeComplete", nullptr, false);
        c.AllLevelComplete = make("AllLevelComplete", nullptr, false);
        c.LevelFailScreen = make("LevelFailScreen", nullptr, false);
        c.LoadingScreen = make("LoadingScreen", nullptr, false);
        c.LoadingScreenBlack = make("LoadingScreenBlack", nullptr, false);

        auto label = [&](const char* name) {
            GameObject* go = make(name, ui->CompleteScreen->transform(), true);
            Text* t = go->AddComponent<Text>();
            go->AddComponent<CashIncrement>();
            return t;
        };
        c.CashText = label("CashText");
        c.TotalCash = label("TotalCash");
        c.DoubleRewardTxt = make("DoubleRewardTxt", ui->DoubleReward->transform(), true)->AddComponent<Text>();

        GameObject* rateHolder = make("RateUsManager", nullptr, true);
        rate = rateHolder->AddComponent<RateUsManager>();
        rate->RateUsPanel = make("RateUsPanel", nullptr, false);

        // Its own root: the bar is kept across loads, the level's canvas is not.
        GameObject* bar = GameObject::Create("TopBar");
        auto* top = bar->AddComponent<TopBarHandler>();
        blackPanel = make("BlackPanel", bar->transform(), false);
        top->BlackPanel = blackPanel;
        TopBarHandler::Instance = top;
    }
};
