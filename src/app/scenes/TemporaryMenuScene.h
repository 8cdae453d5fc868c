#pragma once
// Scene 2 until the real menu exists. TEMPORARY: the front end replaces this
// scene with the main menu, the mode, environment and level screens and the
// garages. It shows the stored mode's progress and one button that plays the
// next unlocked level of that mode (scene 4), so the level exits have a place to
// land and a player can go on.
void RegisterTemporaryMenuScene();
void BuildTemporaryMenuScene();
