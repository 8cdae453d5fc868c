#pragma once
// The game's persistent key-value store: progress and settings as ints, floats
// and strings, kept in <dataDir>/prefs.sqlite.
//
// How it behaves:
// - A set value is visible at once (an in-memory map); nothing touches the disk
//   until Save. Save commits every change since the last save, deletes included,
//   in one SQLite transaction, so a crash loses only what was not saved yet and
//   never damages what was.
// - Each value remembers its type; reading it as another type gives the default.
// - A store file that is not a usable store (not SQLite, damaged, wrong tables)
//   or that a newer game wrote is moved aside next to the original, never
//   deleted, with one error line, and a fresh store takes its place.
// - Without Open (most tests) the same API works purely in memory.
//
// Two processes on one data directory: SQLite's file locks keep the file sound,
// and a writer waits up to two seconds for the other one's transaction. Save
// writes only the keys this process changed, so disjoint keys from both land.
// When both change the same key, the last Save wins. A process does not see the
// other's saves until it opens the store again.
//
// Threads: main thread only, like the rest of the game logic. Nothing is locked.
#include <string>
#include <utility>
#include <variant>
#include <vector>

class PlayerPrefs {
public:
    // One stored value with its type.
    using Value = std::variant<int, float, std::string>;

    // Bumped when the file layout changes; a file with a greater number came
    // from a newer game and is set aside instead of being misread.
    static constexpr int kFormatVersion = 1;
    // File name inside the data directory.
    static constexpr const char* kFileName = "prefs.sqlite";

    // --- Lifetime -------------------------------------------------------------

    // Opens (or creates) the store in `dataDir`, creating the folder if needed,
    // and loads it; an open store is closed (saved) first. False, with one error
    // line, when the file cannot be used; the store then runs in memory, empty.
    static bool Open(const std::string& dataDir);
    // Saves, closes the file and empties the in-memory store (a normal quit).
    static void Close();
    // True while a store file backs the values.
    static bool IsOpen();
    // Full path of the open store file; empty when running in memory.
    static std::string Path();

    // --- Values ---------------------------------------------------------------

    static void SetInt(const std::string& key, int value);
    // The stored int, or `defaultValue` when absent or stored as another type.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    // The stored float, or `defaultValue` when absent or stored as another type.
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static void SetString(const std::string& key, const std::string& value);
    // The stored string, or `defaultValue` when absent or stored as another type.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // True when the key holds a value of any type.
    static bool HasKey(const std::string& key);
    // Removes one key; the removal reaches the file on the next Save.
    static void DeleteKey(const std::string& key);
    // Removes every key, including keys only the file holds; reaches the file on the next Save.
    static void DeleteAll();

    // --- Persistence ----------------------------------------------------------

    // Commits every change since the last Save in one transaction. False, with
    // one error line, when the file refused it; the changes stay pending for the next Save.
    static bool Save();
    // True when there are changes the next Save would write.
    static bool HasUnsavedChanges();

    // --- Inspection -----------------------------------------------------------

    // Every key with its value, sorted by key.
    static std::vector<std::pair<std::string, Value>> All();
    // The store as one JSON object, keys sorted: ints as integers, floats as
    // numbers (shortest form that reads back as the same float), strings as
    // strings. `indent` < 0 gives one line.
    static std::string ToJson(int indent = -1);

    // --- Tests ----------------------------------------------------------------

    // Acts like the process dying: drops the in-memory values and unsaved
    // changes and lets go of the file without saving or tidying it up.
    static void SimulateCrashForTests();

private:
    struct Store;
    static Store& Instance();
};
