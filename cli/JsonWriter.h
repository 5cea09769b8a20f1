#pragma once
// A small streaming JSON writer over TOutputTarget: compact arrays, one top-level member per
// line. Numbers are the shortest text that reads back to the same double, with "."; values
// that are not finite are written as null, which JSON has in place of them.
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TOutputTarget;

class TJsonWriter {
  public:
    explicit TJsonWriter(TOutputTarget& target) : m_target(target) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);
    void value(double number);
    void value(long long number);
    void value(const QString& text);
    void value(const std::optional<double>& number);  // null when absent
    void null();
    void numberArray(const double* values, std::size_t count);

    static std::string formatNumber(double number);
    static std::string escape(const QString& text);

  private:
    void separate();
    TOutputTarget& m_target;
    // One entry per open object or array: whether it holds a member yet, and its kind.
    struct Level {
        bool object;
        bool hasItem;
    };
    std::vector<Level> m_levels;
    bool m_afterKey = false;
};
