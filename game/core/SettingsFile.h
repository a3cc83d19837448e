#pragma once
// A small JSON settings file of the persistent data folder, read with its defaults: a missing file
// is written with the defaults; one that cannot be read at all (larger than `maxBytes`, not a
// file) is moved aside as ".bad"; one that does not parse, or that `read` refuses by throwing, is
// logged. In those cases the defaults are used.
#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

class SettingsFile {
  public:
    static constexpr std::size_t maxBytes = std::size_t{1} << 20;

    // `what` names the settings in the log line ("content mirror settings").
    template <class T>
    static T load(const char* fileName, const std::string& what, const nlohmann::json& defaults,
                  const std::function<T(const nlohmann::json&)>& read) {
        nlohmann::json doc;
        std::string problem = readDocument(fileName, defaults, doc);
        if (problem.empty()) {
            try {
                return read(doc);
            } catch (const std::exception& e) {
                problem = e.what();
            }
        }
        if (problem != kMissing) logProblem(fileName, what, problem);
        return read(defaults);
    }

  private:
    static constexpr const char* kMissing = "missing";
    // Fills `doc`; returns the problem ("missing" after writing the defaults), empty when read.
    static std::string readDocument(const char* fileName, const nlohmann::json& defaults,
                                    nlohmann::json& doc);
    static void logProblem(const char* fileName, const std::string& what, const std::string& problem);
};
