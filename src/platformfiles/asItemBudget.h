#pragma once
// How many list items a read may still create. A file cannot describe more items than it has
// keys, so a reader starts with the loader's key count and charges every list count it is
// about to honour; a count beyond what is left fails the read before anything is allocated.
#include <stdexcept>
#include <string>
#include <string_view>

class TasItemBudget {
  public:
    explicit TasItemBudget(long long items) : remaining_(items) {}

    // Charges n items (nothing when n <= 0). Throws std::length_error when n exceeds what is
    // left; the budget is then unchanged.
    void claim(long long n, std::string_view countKey) {
        if (n <= 0) return;
        if (n > remaining_)
            throw std::length_error("List count " + std::to_string(n) + " of " +
                                    std::string(countKey) + " exceeds the keys of the file");
        remaining_ -= n;
    }

    long long remaining() const { return remaining_; }

  private:
    long long remaining_;
};
