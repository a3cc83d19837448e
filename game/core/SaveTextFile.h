#pragma once
// The files of the saved records: one file per record, named after the record with ".dat", in
// the persistent data folder.
//
//   SaveTextFile::SaveData("PlayerData", *MainController::playerdata);
//   std::shared_ptr<PlayerData> p = SaveTextFile::LoadData<PlayerData>("PlayerData");
//
// A save replaces the whole file atomically: an interrupted or failed save keeps the last good
// record. A file that cannot be read as the expected record (truncated, corrupt, another class or
// format version) is moved aside as "<record>.dat.bad" (or ".bad.1", ".bad.2", ... when older
// copies are kept), logged, and treated as absent, so nothing can overwrite the player's progress
// without keeping that copy. A file that can be neither read nor moved aside is never written over:
// saves of that record fail until the program starts again.
//
// Within a frame, a record's first save is written at once and a later save of the same record
// waits for the end of the frame, where the record is written once with its last content (before
// the next scene loads, and before the program ends); reading, removing or looking for a record
// writes what waits first.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/Result.h"
#include "game/core/SaveGameEnum.h"
#include "game/core/SerializationCorvantis.h"

enum class LoadOutcome { loaded, missing, unreadable };

class SaveTextFile {
  public:
    // The persistent data folder, "/", the record name and ".dat".
    static std::filesystem::path FilePath(std::string_view recordName);

    // Writes the record to its file (created, or its content wholly replaced). A failure is
    // logged and returned; the file then keeps its previous content.
    template <engine::record::Record T>
    static engine::Status SaveData(std::string_view recordName, const T& record) {
        return writeBytes(recordName, SerializationCorvantis::Encode(record));
    }
    template <engine::record::Record T>
    static engine::Status SaveData(SaveGameEnum record, const T& value) {
        return SaveData(recordName(record), value);
    }

    // The record in the file, or null when there is no file or it could not be read as a T (then
    // the file has been moved aside).
    template <engine::record::Record T>
    static std::shared_ptr<T> LoadData(std::string_view recordName, LoadOutcome* outcome = nullptr) {
        auto bytes = readBytes(recordName, outcome);
        if (!bytes) return nullptr;
        auto decoded = SerializationCorvantis::Decode<T>(*bytes);
        if (!decoded) {
            setAside(recordName, decoded.error());
            if (outcome) *outcome = LoadOutcome::unreadable;
            return nullptr;
        }
        if (outcome) *outcome = LoadOutcome::loaded;
        return std::move(decoded).value();
    }
    template <engine::record::Record T>
    static std::shared_ptr<T> LoadData(SaveGameEnum record, LoadOutcome* outcome = nullptr) {
        return LoadData<T>(recordName(record), outcome);
    }

    // Saves the record a registry slot holds; a failure with `missing` when the slot is empty.
    template <engine::record::Record T>
    static engine::Status SaveHeld(SaveGameEnum record, const std::shared_ptr<T>& held, std::string missing) {
        if (!held) return engine::fail(std::move(missing));
        return SaveData(record, *held);
    }
    // The record in the file replaces the registry slot's; true when one was loaded (otherwise the
    // slot keeps what it holds).
    template <engine::record::Record T>
    static bool LoadHeld(SaveGameEnum record, std::shared_ptr<T>& held) {
        auto loaded = LoadData<T>(record);
        if (!loaded) return false;
        held = std::move(loaded);
        return true;
    }

    // Deletes the record's file when it exists.
    static void RemovedData(std::string_view recordName);
    static void RemovedData(SaveGameEnum record) { RemovedData(recordName(record)); }

    static bool Exists(std::string_view recordName);

    // Writes at once the saves waiting for the end of the frame; the next save of any record in
    // this frame is written at once too (what must be on disk before a step that counts on it).
    static void FlushPendingSaves();

  private:
    static engine::Status writeBytes(std::string_view recordName, const std::vector<std::uint8_t>& bytes);
    // The file's bytes; none when it does not exist or cannot be read (then it is set aside).
    static std::unique_ptr<std::vector<std::uint8_t>> readBytes(std::string_view recordName,
                                                                LoadOutcome* outcome);
    static void setAside(std::string_view recordName, const std::string& reason);
};
