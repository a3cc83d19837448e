#pragma once
// The player's options: gameplay rows, graphics rows and the chosen language. The app-wide record is
// MainController::optionData, saved as "OptionData". The settings pages add the rows.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/EnumNames.h"
#include "engine/data/Result.h"
#include "game/core/SerializationCorvantis.h"

// Index of each gameplay row.
ENGINE_ENUM(GamePlayEnumData, Difficulty = 0, Driving_Control = 1, Rail_Traffic = 2, Speed_Unit = 3);
ENGINE_ENUM(GamePlayDifficulty, Low = 0, Medium = 1, High = 2);
// Index of each graphics row.
ENGINE_ENUM(graphicsType, graphicsType = 0, shadow = 1);

// One gameplay row: a toggle row uses gamePlayToggle, a button row gamePlayButton. A new row is
// on / at button 0.
struct GamePlayData {
    bool gamePlayToggle = true;
    int gamePlayButton = 0;

    template <class V>
    void fields(V& v) {
        v("gamePlayToggle", gamePlayToggle);
        v("gamePlayButton", gamePlayButton);
    }
};

// One graphics row, with the same meanings.
struct GraphicsData {
    bool graphicsToggle = true;
    int graphicsButton = 0;

    template <class V>
    void fields(V& v) {
        v("graphicsToggle", graphicsToggle);
        v("graphicsButton", graphicsButton);
    }
};

class OptionsData : public SerializationCorvantis {
  public:
    std::vector<GamePlayData> gamePlayData;  // indexed by GamePlayEnumData
    std::vector<GraphicsData> graphicsData;  // indexed by graphicsType
    int language = 0;                        // index into LocalizationManager::languageName; -1 none chosen
    int OptionSubMenuSelection = 0;          // saved, never read

    // The saved graphics quality (its row's button: 0 the lowest, 3 the highest); `otherwise` while
    // there is no graphics row.
    int graphicsQuality(int otherwise) const {
        const auto row = static_cast<std::size_t>(graphicsType::graphicsType);
        return row < graphicsData.size() ? graphicsData[row].graphicsButton : otherwise;
    }

    // Saves MainController::optionData (not necessarily this instance) as "OptionData".
    engine::Status SerializedOptionsData();
    // When "OptionData" holds a record it becomes MainController::optionData; otherwise the current
    // record stays. True when a record was loaded.
    bool DeSerializeOptionData();

    template <class V>
    void fields(V& v) {
        v("gamePlayData", gamePlayData);
        v("graphicsData", graphicsData);
        v("language", language);
        v("OptionSubMenuSelection", OptionSubMenuSelection);
    }
};
