#pragma once
// Writes system performance files for tests, samples and benchmarks (no menu uses it): keyed
// text built pair by pair or from a readable description, a closed-position table from plain
// records, and compressed containers around any text. Owns the text it builds. Failures to
// write return false.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TPerformanceFileWriter {
  public:
    // What the reader takes from a closed position; the other keys get plausible values.
    struct ClosedPosition {
        double profit = 0;      // "Position_PosProfit", money
        double commission = 0;  // "Position_PosComm", money
        double entry = 0;       // "Position_EntryDateTime", days since 30 December 1899
        double exit = 0;        // "Position_LastExitDateTime"
        bool isLong = true;
        int size = 1;
        std::string symbol;
    };
    static ClosedPosition closed(double profit, double commission = 0, double entry = 0,
                                 double exit = 0) {
        ClosedPosition p;
        p.profit = profit;
        p.commission = commission;
        p.entry = entry;
        p.exit = exit;
        return p;
    }

    explicit TPerformanceFileWriter(std::string lineEnd = "\r\n") : lineEnd_(std::move(lineEnd)) {}

    // One line: key "=" value (no "=" when value is omitted with addLine).
    TPerformanceFileWriter& add(std::string_view key, std::string_view value);
    // A double in the fixed "@" notation (shortest text that reads back exactly).
    TPerformanceFileWriter& addReal(std::string_view key, double value);
    TPerformanceFileWriter& addInt(std::string_view key, long long value);
    TPerformanceFileWriter& addLine(std::string_view line);
    // Lines separated by "\n" in the description, written with this writer's line end;
    // blank description lines are kept as blank lines.
    TPerformanceFileWriter& addDescription(std::string_view description);

    // Every key of a position record under the prefix (item prefix included).
    TPerformanceFileWriter& addPosition(const std::string& prefix, const ClosedPosition& p);
    // "ClosedPositionsTableCount", then every slot's count and positions in order.
    TPerformanceFileWriter& addClosedPositionTable(
        const std::vector<std::vector<ClosedPosition>>& slots);

    const std::string& text() const { return text_; }
    void clear() { text_.clear(); }

    bool writePlain(const QString& fileName) const;
    bool writeContainer(const QString& fileName, std::int32_t version = 1012) const;

    // "CORVANTIS", the version, 4 reserved bytes, then the zlib stream of text.
    static QByteArray container(std::string_view text, std::int32_t version = 1012, int level = 6);
    // Streams a plain file into a container without holding either in memory.
    static bool compressFile(const QString& plainFile, const QString& containerFile,
                             std::int32_t version = 1012, int level = 6);
    static std::string fixedNotation(double value);

  private:
    std::string lineEnd_;
    std::string text_;
};
