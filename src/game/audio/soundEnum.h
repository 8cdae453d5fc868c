#pragma once
// Which of the two stored volumes a sound follows: "Music" or "Sound".
enum class soundEnum { Music = 0, Audio = 1 };
