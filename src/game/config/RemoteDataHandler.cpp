#include "game/config/RemoteDataHandler.h"

void RemoteDataHandler::Awake() {
    if (!Instance) Instance = this;
    DontDestroyOnLoad(gameObject());
}

void RemoteDataHandler::Start() { Log::Info(m_JsonData.ToJson(4)); }

void RemoteDataHandler::SetJsonData(const std::string& newData) {
    Log::Info("Before: " + newData);
    std::string why;
    auto parsed = JsonGameData::FromJson(newData, &why);
    if (!parsed) {
        // Developers need to know why the document was refused; the record in
        // force stays, so the game runs on as before.
        Log::Warning("Configuration document not applied (" + why + "); the current configuration stays in force");
        return;
    }
    Log::Info("After: " + parsed->ToJson(4));
    m_JsonData = std::move(*parsed);
}
