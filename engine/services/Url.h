#pragma once
// Opening a URL (mail links, store pages). No browser is started: the links are recorded, so tests
// and the command line can read what the game opened.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Url {
  public:
    static constexpr std::size_t keptLinks = 100;

    // The current world's instance.
    static Url& current();

    void openURL(std::string url);

    // --- control surface
    // The links opened, oldest first (the latest `keptLinks`).
    const std::vector<std::string>& opened() const { return opened_; }
    // The link opened last; empty when none.
    std::string lastOpened() const { return opened_.empty() ? std::string() : opened_.back(); }
    std::size_t openCount() const { return openCount_; }
    void clear();

  private:
    std::vector<std::string> opened_;
    std::size_t openCount_ = 0;
};

}  // namespace engine
