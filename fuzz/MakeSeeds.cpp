// Writes the seed inputs that are made from sample records into a corpus folder:
//   fuzz_seeds fuzz/corpus
// gives fuzz/corpus/record_codec/*, fuzz/corpus/base64/* (the records' cloud text and the
// RFC 4648 test vectors). Other seeds (prefabs, route descriptions, language files) are copies of
// the sample content and test fixtures.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "RecordSchema.h"
#include "SampleRecords.h"
#include "engine/data/Base64.h"
#include "engine/data/RecordCodec.h"

namespace {

namespace fs = std::filesystem;

fs::path corpus;

void write(const std::string& target, const std::string& name, std::string_view bytes) {
    const fs::path folder = corpus / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
        std::exit(1);
    }
}

void write(const std::string& target, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    write(target, name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Records of one class: the default value and three samples, each also as cloud text.
template <class T>
void recordSeeds(const std::string& target, const std::string& className) {
    std::vector<std::vector<std::uint8_t>> encoded;
    encoded.push_back(engine::encodeRecord(T{}));
    for (int variant = 0; variant < 3; ++variant)
        encoded.push_back(engine::encodeRecord(fuzz::sampleRecord<T>(variant)));
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const std::string name = className + "-" + std::to_string(i);
        write(target, name, encoded[i]);
        write("base64", name, engine::Base64::encode(encoded[i]));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    corpus = argv[1];

    fuzz::registerSchema();
    recordSeeds<fuzz::Node>("record_codec", "Node");
    recordSeeds<fuzz::Other>("record_codec", "Other");

    const char* vectors[] = {"", "Zg==", "Zm8=", "Zm9v", "Zm9vYg==", "Zm9vYmE=", "Zm9vYmFy"};
    for (std::size_t i = 0; i < std::size(vectors); ++i)
        write("base64", "rfc-" + std::to_string(i), vectors[i]);
    return 0;
}
