/*
 * Checks the text form of saved records: a record is encoded to the same bytes that SaveTextFile
 * puts in the .dat file, and Base64 turns them into one line of text. The tests go both ways
 * through Serialize and DeSerialize, then pin down the Base64 symbols and padding, and lastly the
 * errors for text that holds no readable record. Serialize also leaves its result in the record's
 * own serializedString, so that field has to stay out of the encoded bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SavedRecordFixture.h"
#include "engine/data/Base64.h"
#include "game/core/CareerSimulationData.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveTextFile.h"

using SerializationCorvantisTest = SavedRecordTest;

TEST_F(SerializationCorvantisTest, CloudTextIsTheBase64OfExactlyTheFileBytes) {
    PlayerData p;
    p.availableCredits = 321;
    p.playerName = "Cloud";
    ASSERT_TRUE(SaveTextFile::SaveData("PlayerData", p).ok());
    const std::string text = p.Serialize(p);
    EXPECT_EQ(text, p.serializedString);
    EXPECT_EQ(text, engine::Base64::encode(bytesOf("PlayerData.dat")));
    EXPECT_EQ(text.find('\n'), std::string::npos);

    auto back = SerializationCorvantis::DeSerialize<PlayerData>(text);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ((*back)->availableCredits, 321);
    EXPECT_EQ((*back)->playerName, "Cloud");
    // The field is not among the encoded bytes, so a record read back has it empty although p
    // holds the text.
    EXPECT_TRUE((*back)->serializedString.empty());
    auto own = p.DeSerialize<PlayerData>();  // from its own serializedString
    ASSERT_TRUE(own.ok());
    EXPECT_EQ((*own)->availableCredits, 321);
}

TEST_F(SerializationCorvantisTest, SerializedStringNeverStandsInsideARecord) {
    CareerSimulationData career;
    career.simulations.push_back(std::make_shared<SimulationData>());
    const std::string first = career.Serialize(career);
    // This call runs with the first result in the field, the third with a nested object's field
    // filled as well; equal texts show that neither gets encoded.
    const std::string second = career.Serialize(career);  // serializedString is set now
    career.simulations[0]->careerTimeCalculation.serializedString = "nested text";
    const std::string third = career.Serialize(career);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second, third);
    const auto bytes = SerializationCorvantis::Encode(career);
    const std::string raw(bytes.begin(), bytes.end());
    EXPECT_EQ(raw.find("serializedString"), std::string::npos);
    EXPECT_EQ(raw.find("nested text"), std::string::npos);
}

TEST_F(SerializationCorvantisTest, Base64FollowsTheStandardVectors) {
    // RFC 4648, section 10.
    const std::vector<std::pair<std::string, std::string>> vectors = {{"", ""},
                                                                      {"f", "Zg=="},
                                                                      {"fo", "Zm8="},
                                                                      {"foo", "Zm9v"},
                                                                      {"foob", "Zm9vYg=="},
                                                                      {"fooba", "Zm9vYmE="},
                                                                      {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(engine::Base64::encode(plain), encoded) << plain;
        auto decoded = engine::Base64::decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
    // 0xFB 0xFF splits into the six-bit groups 62, 63 and 60, the last filled up with two zero
    // bits: '+', '/', '8', then one '=' for the absent third byte.
    EXPECT_EQ(engine::Base64::encode(std::string("\xFB\xFF", 2)), "+/8=");  // the last two symbols
}

TEST_F(SerializationCorvantisTest, TextsThatAreNotRecordsAreErrors) {
    const PlayerData p;
    const std::string good = engine::Base64::encode(SerializationCorvantis::Encode(p));
    // The line break falls between two groups of four symbols, so only the newline itself can
    // spoil the text. Cutting 8 symbols leaves whole groups, which still decode, so that failure
    // has to come from reading the record. The last case is a complete record, refused for its
    // class.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not Base64", "not base64!"},
        {"line breaks", good.substr(0, 8) + "\n" + good.substr(8)},
        {"Base64 of no record", engine::Base64::encode(std::string("hello"))},
        {"cut short", good.substr(0, good.size() - 8)},
        {"another class", engine::Base64::encode(SerializationCorvantis::Encode(CareerSimulationData{}))},
    };
    for (const auto& [what, text] : cases) {
        auto back = SerializationCorvantis::DeSerialize<PlayerData>(text);
        EXPECT_FALSE(back.ok()) << what;
        EXPECT_NE(back.error().find("cannot read record"), std::string::npos) << what << ": " << back.error();
    }
}
