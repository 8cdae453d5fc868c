/*
 * Builds the entire in-level interface in code, under one canvas, and returns handles to its
 * parts. Small helpers create an element and place it; Modal adds the dimmer and card shared by
 * the large panels, and Offer builds the three video offers on top of it. BuildGamePlayCanvas then
 * works through the HUD, the panels, the notices and the loading covers, storing screens and
 * read-outs mostly in the UIObj record and buttons mostly in GamePlayCanvas itself. No press
 * handlers are attached here, and the screens are handed over switched off, so the caller has to
 * wire the buttons and show what it needs.
 */
#include "app/scenes/GamePlayCanvas.h"

#include "engine/ui/UI.h"

namespace {

// The game's palette: deep navy panels, warm action colours, white type.
constexpr Color kPanel = Color::Hex(0x16213e);
constexpr Color kPanelEdge = Color::Hex(0x0f3460);
constexpr Color kGo = Color::Hex(0x2fbf71);
constexpr Color kStop = Color::Hex(0xe94560);
constexpr Color kAction = Color::Hex(0xff9f1c);
constexpr Color kNeutral = Color::Hex(0x3a506b);
constexpr Color kNitro = Color::Hex(0x00b4d8);
// White at 22 percent opacity, so the scene stays visible through the button drawn with it.
constexpr Color kControl{1.f, 1.f, 1.f, 0.22f};
constexpr Color kShadow{0.f, 0.f, 0.f, 0.55f};

// Creates text, places it and gives it the common shadow, which keeps white type readable over
// bright scenery. The box is the area the text is aligned in, not a size derived from the text.
Text* Label(const std::string& name, Transform* parent, const std::string& text, int size, Vector2 anchor,
            Vector2 pos, Vector2 box, TextAnchor align = TextAnchor::MiddleCenter, Color color = Color::white()) {
    Text* t = UI::CreateText(name, parent, text, size, color, align);
    t->GetComponent<RectTransform>()->Place(anchor, pos, box);
    t->shadowColor = kShadow;
    return t;
}

// The caption is white whatever the background, so bg has to be a colour that white reads well on.
Button* Btn(const std::string& name, Transform* parent, const std::string& label, Color bg, Vector2 anchor,
            Vector2 pos, Vector2 size, int fontSize = 46) {
    Button* b = UI::CreateButton(name, parent, label, bg, Color::white(), fontSize);
    b->GetComponent<RectTransform>()->Place(anchor, pos, size);
    return b;
}

// Round suits the small buttons; Pedal passes false to get a pad that can be taller than it is
// wide.
Button* IconBtn(const std::string& name, Transform* parent, IconShape icon, Color bg, Vector2 anchor, Vector2 pos,
                Vector2 size, bool round = true) {
    Button* b = UI::CreateIconButton(name, parent, icon, bg, Color::white(), round);
    b->GetComponent<RectTransform>()->Place(anchor, pos, size);
    return b;
}

// A full-screen dimmer with a centred card; returns the card.
Image* Modal(const std::string& name, Transform* parent, Vector2 cardSize, GameObject*& rootOut) {
    // The dimmer is the parent of the whole panel, so switching this one object on or off takes
    // the card and everything on it along.
    Image* dim = UI::CreateImage(name, parent, Color{0.02f, 0.03f, 0.08f, 0.72f});
    dim->GetComponent<RectTransform>()->Stretch();
    Image* card = UI::CreatePanel("Card", dim->transform(), kPanel, 36);
    card->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, cardSize);
    // The header band is 140 high and centred 70 below the card's top edge, so it fills exactly
    // the top 140 units. Titles placed at y -70 land in its middle.
    Image* edge = UI::CreatePanel("Band", card->transform(), kPanelEdge, 36);
    edge->GetComponent<RectTransform>()->Place({0.5f, 1.f}, {0, -70}, {cardSize.x, 140});
    // The band is decoration and must not take taps meant for the controls.
    edge->raycastTarget = false;
    // Two results are needed: callers add content to the returned card, but show and hide the
    // root. Hiding the card alone would leave the screen dimmed.
    rootOut = dim->gameObject();
    return card;
}

// Builds one video offer with a fixed layout; the three offers differ in name, title, body and the
// caption on the watch button. The returned struct holds the root to show and the two buttons that
// answer it, which are also what AutoplayDriver presses.
OfferPanel Offer(const std::string& name, Transform* parent, const std::string& title, const std::string& body,
                 const std::string& watchLabel) {
    OfferPanel p;
    GameObject* root = nullptr;
    Image* card = Modal(name, parent, {1000, 620}, root);
    p.root = root;
    p.title = Label("Title", card->transform(), title, 70, {0.5f, 1.f}, {0, -70}, {900, 120});
    Label("Body", card->transform(), body, 40, {0.5f, 0.5f}, {0, 40}, {860, 180});
    Button* watch = Btn("WatchVideo", card->transform(), watchLabel, kGo, {0.5f, 0.f}, {0, 190}, {620, 130});
    // A picture only: a second button inside the first would take the taps it gets.
    Image* icon = UI::CreateImage("Icon", watch->transform(), Color::white(), Sprites::Icon(IconShape::Video));
    icon->raycastTarget = false;
    icon->GetComponent<RectTransform>()->Place({0.f, 0.5f}, {70, 0}, {80, 80});
    p.watch = watch;
    p.decline = Btn("NoThanks", card->transform(), "No thanks", kNeutral, {0.5f, 0.f}, {0, 60}, {360, 90}, 36);
    // Hidden as the last step, with all its children in place, so that showing the offer later
    // takes a single SetActive on the root.
    root->SetActive(false);
    return p;
}

// A hold-to-drive control: big translucent rounded pad with an icon or a caption.
Button* Pedal(const std::string& name, Transform* parent, IconShape icon, Color tint, Vector2 anchor, Vector2 pos,
              Vector2 size) {
    // The tint's own alpha is replaced by 0.55, so an opaque palette colour such as kGo can be
    // passed in and still gives a translucent pad.
    Button* b = IconBtn(name, parent, icon, Color{tint.r, tint.g, tint.b, 0.55f}, anchor, pos, size, false);
    return b;
}

}  // namespace

GamePlayCanvas BuildGamePlayCanvas() {
    GamePlayCanvas c;
    // This must stay a reference: the assignments through ui below fill the record inside c, which
    // is what gets returned. A copy would be lost at the end of the function.
    UIObj& ui = c.ui;
    Canvas* canvas = UI::CreateCanvas("GamePlayCanvas", 10);
    c.canvas = canvas;
    Transform* root = canvas->transform();

    // --- HUD -----------------------------------------------------------------------------------
    RectTransform* hud = UI::CreateElement("GamePlayScreen", root);
    // Stretched over the canvas, so that the corner and edge anchors of the HUD's children refer
    // to the screen's own corners and edges.
    hud->Stretch();
    ui.GamePlayScreen = hud->gameObject();
    Transform* h = hud->transform();

    c.pause = IconBtn("Pause", h, IconShape::Pause, kControl, {0.f, 1.f}, {90, -90}, {120, 120});

    // The top band stays free for the banner advertisement; the bars sit under it.
    // Distance: a thin track across the top with the car's progress.
    Slider* distance = UI::CreateSlider("DistanceBar", h, Color{1, 1, 1, 0.25f}, kAction, Color::white());
    distance->GetComponent<RectTransform>()->Place({0.5f, 1.f}, {0, -170}, {900, 34});
    // The slider serves as a progress display, so the player must not be able to drag it.
    distance->SetInteractable(false);
    c.distanceBar = distance;
    Label("DistanceLabel", h, "DISTANCE", 28, {0.5f, 1.f}, {0, -215}, {400, 40});

    // Health top right; the clock top left beside the pause button.
    Image* healthBack = UI::CreatePanel("HealthBack", h, Color{0, 0, 0, 0.45f}, 16);
    healthBack->GetComponent<RectTransform>()->Place({1.f, 1.f}, {-250, -170}, {400, 44});
    Image* health = UI::CreateFilledImage("HealthBar", healthBack->transform(), kGo, FillMethod::Horizontal,
                                          Sprites::RoundedRect(16));
    health->GetComponent<RectTransform>()->Stretch(5);
    ui.HealthBar = health;
    Label("HealthLabel", h, "HEALTH", 28, {1.f, 1.f}, {-250, -215}, {400, 40});
    // The zeros are a placeholder; the handle is stored so that the level code can write the
    // running time.
    ui.TimeText = Label("TimeText", h, "00:00", 44, {0.f, 1.f}, {300, -90}, {200, 60});

    // Speed, bottom centre: the number, its unit, and a bar under them.
    c.speedText = Label("SpeedText", h, "00", 96, {0.5f, 0.f}, {0, 170}, {360, 120});
    Label("SpeedUnit", h, "KM/H", 32, {0.5f, 0.f}, {0, 100}, {360, 44});
    Image* speedBack = UI::CreatePanel("SpeedBack", h, Color{0, 0, 0, 0.45f}, 12);
    speedBack->GetComponent<RectTransform>()->Place({0.5f, 0.f}, {0, 60}, {420, 28});
    Image* speedBar = UI::CreateFilledImage("SpeedBar", speedBack->transform(), kAction, FillMethod::Horizontal,
                                            Sprites::RoundedRect(12));
    speedBar->GetComponent<RectTransform>()->Stretch(4);
    // Fill runs from 0 to 1, so the bar starts empty, in step with the "00" above it.
    speedBar->fillAmount = 0.f;
    ui.SpeedBar = speedBar;

    // Steering on the left thumb, pedals and nitro on the right.
    c.left = Pedal("Left", h, IconShape::ChevronLeft, kNeutral, {0.f, 0.f}, {150, 190}, {220, 260});
    c.right = Pedal("Right", h, IconShape::ChevronRight, kNeutral, {0.f, 0.f}, {400, 190}, {220, 260});
    // The pads differ in height but share a bottom line: gas 220 - 160, brake 170 - 110 and
    // steering 190 - 130 all come to 60. Changing a height means moving the centre by half the
    // difference.
    c.gas = Pedal("Gas", h, IconShape::ArrowUp, kGo, {1.f, 0.f}, {-150, 220}, {220, 320});
    c.brake = Pedal("Brake", h, IconShape::ArrowDown, kStop, {1.f, 0.f}, {-400, 170}, {220, 220});
    // Uses a caption instead of an icon, so it does not go through Pedal and sets its own opacity.
    // It sits above the brake: the brake ends at 280 and this begins at 355.
    c.handbrake = Btn("Handbrake", h, "HAND", Color{kNeutral.r, kNeutral.g, kNeutral.b, 0.6f}, {1.f, 0.f},
                      {-400, 410}, {220, 110}, 34);
    c.nitro = IconBtn("Nitro", h, IconShape::Lightning, kNitro, {1.f, 0.f}, {-175, 570}, {170, 170});
    // A child of the nitro button, anchored to its top right corner, so the count moves and hides
    // together with the button.
    c.nitroCount = Label("NitroCount", c.nitro->transform(), "0", 34, {1.f, 1.f}, {-10, -10}, {70, 50});

    // Secondary overlay shown with the HUD (the level name strip).
    RectTransform* overlay = UI::CreateElement("canvas2", root);
    // Kept beside the HUD and not under it, so it has a switch of its own; hiding GamePlayScreen
    // does not hide this.
    overlay->Stretch();
    ui.canvas2 = overlay->gameObject();

    // Countdown in the middle of the screen (also used for "GO !!!").
    c.countDownText = Label("CountDown", root, "", 220, {0.5f, 0.5f}, {0, 80}, {900, 300});
    // The countdown object is left active with empty text. Code that uses it has to clear the text
    // again, since no panel around it is there to be hidden.
    c.countDownText->fontStyle = FontStyle::Bold;

    // Parking progress read-out.
    RectTransform* parking = UI::CreateElement("ParkingUI", root);
    // Also a direct child of the canvas root, so the parking read-out can be shown or hidden
    // without regard to the HUD.
    parking->Place({0.5f, 1.f}, {0, -200}, {700, 80});
    Label("ParkingText", parking->transform(), "HOLD STILL IN THE BAY", 40, {0.5f, 0.5f}, {0, 0}, {700, 80});
    ui.ParkingUI_ = parking->gameObject();

    // Effect object handed to each checkpoint.
    ui.checkPointParticles = GameObject::Create("CheckPointParticles", root);

    // --- Pause ----------------------------------------------------------------------------------
    {
        GameObject* p = nullptr;
        Image* card = Modal("PauseScreen", root, {1000, 760}, p);
        ui.PauseScreen = p;
        Label("Title", card->transform(), "PAUSED", 80, {0.5f, 1.f}, {0, -70}, {900, 120});
        c.pauseResume = Btn("Resume", card->transform(), "RESUME", kGo, {0.5f, 1.f}, {0, -240}, {560, 130}, 52);
        // Two buttons of 280 centred 150 either side of the middle leave a gap of 20 between them.
        c.pauseRestart = Btn("Restart", card->transform(), "RESTART", kAction, {0.5f, 1.f}, {-150, -400},
                             {280, 110}, 40);
        c.pauseHome = Btn("Home", card->transform(), "HOME", kNeutral, {0.5f, 1.f}, {150, -400}, {280, 110}, 40);
        Label("SteeringLabel", card->transform(), "STEERING", 32, {0.5f, 0.f}, {0, 170}, {600, 44});
        const char* names[3] = {"Buttons", "Wheel", "Tilt"};
        // Gives x = -300, 0 and 300; at 270 wide the buttons are 30 apart. The order also fixes
        // the indices in VehicleInput: 0 is Buttons, 1 is Wheel and 2 is Tilt, so reordering the
        // names changes what each index means to its users.
        for (int i = 0; i < 3; ++i) {
            Button* b = Btn(std::string("Input") + names[i], card->transform(), names[i], kPanelEdge, {0.5f, 0.f},
                            {-300.f + 300.f * static_cast<float>(i), 80}, {270, 100}, 36);
            ui.VehicleInput.emplace_back(b);
        }
        p->SetActive(false);
    }

    // --- Level complete ---------------------------------------------------------------------------
    {
        GameObject* p = nullptr;
        Image* card = Modal("LevelCompleteScreen", root, {1100, 860}, p);
        ui.LevelCompleteScreen = p;
        Label("Title", card->transform(), "LEVEL COMPLETE", 76, {0.5f, 1.f}, {0, -70}, {1000, 120});
        // Stars stand at x = -160, 0 and 160. They are buttons with a clear background, made
        // non-interactable so that they act as pictures. No handle is kept, so code that needs
        // them has to find them by the names Star0 to Star2.
        for (int i = 0; i < 3; ++i)
            IconBtn("Star" + std::to_string(i), card->transform(), IconShape::Star, Color::clear(), {0.5f, 1.f},
                    {-160.f + 160.f * static_cast<float>(i), -230}, {140, 140})
                ->SetInteractable(false);
        Label("RewardLabel", card->transform(), "REWARD", 34, {0.5f, 1.f}, {-220, -350}, {400, 50});
        ui.CashText = Label("CashText", card->transform(), "0$", 60, {0.5f, 1.f}, {-220, -410}, {400, 80});
        Label("TotalLabel", card->transform(), "COINS", 34, {0.5f, 1.f}, {220, -350}, {400, 50});
        ui.TotalCash = Label("TotalCash", card->transform(), "0$", 60, {0.5f, 1.f}, {220, -410}, {400, 80});
        Label("TimeLabel", card->transform(), "TIME", 30, {0.5f, 1.f}, {0, -480}, {300, 44});
        ui.LCTimeText = Label("LCTimeText", card->transform(), "00:00", 40, {0.5f, 1.f}, {0, -525}, {300, 56});

        // Both answers share this parent, so one SetActive shows or hides the whole offer.
        // CompletePanelKickoff and AutoplayDriver read the same object's active state to tell
        // whether an offer is waiting.
        RectTransform* dbl = UI::CreateElement("DoubleReward", card->transform());
        dbl->Place({0.5f, 0.f}, {0, 200}, {1000, 130});
        c.doubleRewardWatch =
            Btn("DoubleRewardWatch", dbl->transform(), "DOUBLE COINS", kGo, {0.5f, 0.5f}, {-130, 0}, {560, 120});
        c.doubleRewardSkip =
            Btn("DoubleRewardSkip", dbl->transform(), "No thanks", kNeutral, {0.5f, 0.5f}, {300, 0}, {260, 100}, 34);
        ui.DoubleReward = dbl->gameObject();
        // The panel's controller shows the offer when the configuration asks for it.
        dbl->gameObject()->SetActive(false);
        // The message takes the same spot as the offer row but is a child of the card, so it can
        // still be seen once the row is hidden. Its empty text shows nothing until then.
        ui.DoubleRewardTxt = Label("DoubleRewardTxt", card->transform(), "", 40, {0.5f, 0.f}, {0, 200},
                                   {1000, 80}, TextAnchor::MiddleCenter, Color::Hex(0xffd166));
        // The exits, shown once the after-level sequence lets the player go on.
        RectTransform* exits = UI::CreateElement("Buttons", card->transform());
        exits->Place({0.5f, 0.f}, {0, 70}, {1000, 120});
        // The group handle lets the three exits be switched together, while each button is kept
        // separately for its own press.
        c.completeButtons = exits->gameObject();
        c.completeRestart =
            IconBtn("Restart", exits->transform(), IconShape::Restart, kNeutral, {0.5f, 0.5f}, {-330, 0}, {110, 110});
        c.completeHome =
            IconBtn("Home", exits->transform(), IconShape::Home, kNeutral, {0.5f, 0.5f}, {-190, 0}, {110, 110});
        c.completeNext = Btn("Next", exits->transform(), "NEXT", kAction, {0.5f, 0.5f}, {160, 0}, {420, 110}, 48);
        // This is the card itself, whereas LevelCompleteScreen in the record is the dimmer around
        // it.
        c.completeCard = card->gameObject();
        p->SetActive(false);
    }

    // --- End of a mode -----------------------------------------------------------------------------
    {
        GameObject* p = nullptr;
        Image* card = Modal("StuntModeComplete", root, {1000, 560}, p);
        ui.StuntModeComplete = p;
        Label("Title", card->transform(), "STUNT MODE COMPLETE", 64, {0.5f, 1.f}, {0, -70}, {900, 120});
        Label("Body", card->transform(), "Every stunt level is yours.", 40, {0.5f, 0.5f}, {0, 20}, {860, 100});
        // The one way out of this panel, and the button AutoplayDriver presses when the panel is
        // left waiting.
        c.stuntModeCompleteHome =
            Btn("Home", card->transform(), "HOME", kAction, {0.5f, 0.f}, {0, 90}, {420, 120}, 48);
        p->SetActive(false);
    }
    {
        GameObject* p = nullptr;
        Image* card = Modal("AllLevelComplete", root, {1000, 560}, p);
        ui.AllLevelComplete = p;
        Label("Title", card->transform(), "ALL LEVELS COMPLETE", 64, {0.5f, 1.f}, {0, -70}, {900, 120});
        Label("Body", card->transform(), "You finished the whole mode!", 40, {0.5f, 0.5f}, {0, 20}, {860, 100});
        // The name Home is used on several panels, so the stored handle is what tells this button
        // from the others.
        c.allLevelCompleteHome =
            Btn("Home", card->transform(), "HOME", kAction, {0.5f, 0.f}, {0, 90}, {420, 120}, 48);
        p->SetActive(false);
    }

    // --- Level failed ---------------------------------------------------------------------------------
    {
        GameObject* p = nullptr;
        Image* card = Modal("LevelFailScreen", root, {1000, 640}, p);
        ui.LevelFailScreen = p;
        Label("Title", card->transform(), "LEVEL FAILED", 76, {0.5f, 1.f}, {0, -70}, {900, 120});
        const char* hints[3] = {"Time Up", "Low Health", "On Fall"};
        // The three hints lie on the same spot, so just one may be shown at a time. Each is hidden
        // by itself, which means opening the fail screen shows no reason until one is switched on.
        // The index in failGuid selects it: 0 for time, 1 for health, 2 for a fall.
        for (int i = 0; i < 3; ++i) {
            Text* hint = Label(std::string("FailGuide") + std::to_string(i), card->transform(), hints[i], 48,
                               {0.5f, 0.5f}, {0, 40}, {860, 90}, TextAnchor::MiddleCenter, Color::Hex(0xffd166));
            hint->gameObject()->SetActive(false);
            ui.failGuid.emplace_back(hint->gameObject());
        }
        c.failRestart = Btn("Restart", card->transform(), "RESTART", kAction, {0.5f, 0.f}, {-160, 90}, {300, 120});
        c.failHome = Btn("Home", card->transform(), "HOME", kNeutral, {0.5f, 0.f}, {160, 90}, {300, 120});
        p->SetActive(false);
    }

    // --- Revival offers --------------------------------------------------------------------------------
    c.respawnOffer = Offer("ReSpawnByVideoScreen", root, "FELL OFF!",
                           "Watch a video to respawn at the last checkpoint.", "RESPAWN");
    // The record and the offer struct hold the same root, so hiding the panel through either one
    // affects both.
    ui.ReSpawnByVideoScreen = c.respawnOffer.root;
    c.healthOffer =
        Offer("HealthVideo", root, "LOW HEALTH", "Watch a video to repair your car and keep going.", "REPAIR");
    ui.HealthVideo = c.healthOffer.root;
    // The two minutes are plain text here, in the body and again in the caption; changing the
    // amount means editing both, along with the code that grants the time.
    c.timeOffer = Offer("WatchVideoScreen", root, "TIME UP", "Watch a video for two more minutes.", "+2:00");
    ui.WatchVideoScreen = c.timeOffer.root;
    // Of the three offers, this is the one whose watch button the record holds directly as well as
    // its root.
    ui.watchRewardedVideoButton = c.timeOffer.watch.get();

    // --- Rate us -----------------------------------------------------------------------------------------
    {
        GameObject* p = nullptr;
        Image* card = Modal("RateUsScreen", root, {1000, 560}, p);
        ui.RateUsScreen = p;
        Label("Title", card->transform(), "ENJOYING THE RIDE?", 64, {0.5f, 1.f}, {0, -70}, {900, 120});
        // Five stars of 120, spaced 140 apart from x = -280 to 280, leave gaps of 20. The names
        // Star0 to Star2 also occur on the complete panel, so a search by name has to start from
        // the right card.
        for (int i = 0; i < 5; ++i)
            IconBtn("Star" + std::to_string(i), card->transform(), IconShape::Star, Color::clear(), {0.5f, 0.5f},
                    {-280.f + 140.f * static_cast<float>(i), 30}, {120, 120});
        c.rateYes = Btn("Rate", card->transform(), "RATE", kGo, {0.5f, 0.f}, {-160, 80}, {300, 110});
        c.rateLater = Btn("Later", card->transform(), "LATER", kNeutral, {0.5f, 0.f}, {160, 80}, {300, 110});
        p->SetActive(false);
    }

    // --- No video notice -----------------------------------------------------------------------------------
    {
        // Built without Modal, so there is no dimmer and the rest of the screen stays visible
        // around the notice.
        Image* notice = UI::CreatePanel("NoVideo", root, kPanelEdge, 24);
        notice->GetComponent<RectTransform>()->Place({0.5f, 0.f}, {0, 300}, {820, 110});
        Label("Text", notice->transform(), "No video available right now", 40, {0.5f, 0.5f}, {0, 0}, {800, 100});
        ui.NoVideo = notice->gameObject();
        notice->gameObject()->SetActive(false);
    }

    // --- Resume countdown ------------------------------------------------------------------------------------
    {
        Image* dim = UI::CreateImage("ResumeCount", root, Color{0, 0, 0, 0.5f});
        dim->GetComponent<RectTransform>()->Stretch();
        // A radial fill lets the ring close or open like a clock hand as its fill amount changes;
        // resumeCircle is the handle for that, and resumeText shows the number in its centre.
        Image* ring = UI::CreateFilledImage("Circle", dim->transform(), kAction, FillMethod::Radial360,
                                            Sprites::Ring(0.2f));
        ring->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {300, 300});
        c.resumeCircle = ring;
        c.resumeText = Label("Count", dim->transform(), "3", 150, {0.5f, 0.5f}, {0, 0}, {300, 300});
        // The record gets the dimmer, so switching it shows the ring and the number together.
        ui.ResumeCount = dim->gameObject();
        dim->gameObject()->SetActive(false);
    }

    // --- Loading covers ---------------------------------------------------------------------------------------
    {
        // Two separate full-screen covers follow: a plain black one, and one in the panel colour
        // with a caption. Both are opaque and start hidden, since either would cover the game.
        Image* black = UI::CreateImage("LoadingScreenBlack", root, Color::black());
        black->GetComponent<RectTransform>()->Stretch();
        ui.LoadingScreenBlack = black->gameObject();
        black->gameObject()->SetActive(false);
        Image* loading = UI::CreateImage("LoadingScreen", root, kPanel);
        loading->GetComponent<RectTransform>()->Stretch();
        Label("Text", loading->transform(), "LOADING...", 72, {0.5f, 0.5f}, {0, 0}, {900, 140});
        ui.LoadingScreen = loading->gameObject();
        loading->gameObject()->SetActive(false);
    }

    // Unused by the game's flow, but part of the record.
    ui.helpPanel = GameObject::Create("helpPanel", root);
    // Real objects stand behind these two fields, so code that switches them finds something to
    // act on; being hidden and empty, they show nothing.
    ui.helpPanel->SetActive(false);
    ui.otherLifeBar = GameObject::Create("otherLifeBar", root);
    ui.otherLifeBar->SetActive(false);

    // These three were built active and are switched off last. After this the active children left
    // under the root are the countdown with its empty text and the bare particle object, so a new
    // canvas draws nothing until a screen is shown.
    ui.GamePlayScreen->SetActive(false);
    ui.canvas2->SetActive(false);
    ui.ParkingUI_->SetActive(false);
    return c;
}
