#pragma once
// Holds the active game configuration record for the whole run. The scene
// gives it the built-in record; a fetched document replaces it once. Readers
// always go through RemoteDataHandler::Instance->m_JsonData at the moment they
// need a value and keep no copy, so the replacement reaches every later read.
#include <string>

#include "engine/Engine.h"
#include "game/config/JsonGameData.h"

class RemoteDataHandler : public Component {
public:
    // The first handler created.
    static inline Ref<RemoteDataHandler> Instance;

    // The active record (scene data: the built-in record until replaced).
    JsonGameData m_JsonData;

    // --- Moments ------------------------------------------------------------------------
    // Registers the first handler; every handler survives scene loads.
    void Awake() override;
    // Logs the record in force at start-up.
    void Start() override;

    // --- Operations --------------------------------------------------------------------
    // Replaces the active record with one parsed from `newData`; a document
    // that does not parse leaves the record as it was.
    void SetJsonData(const std::string& newData);
};
