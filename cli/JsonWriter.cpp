/*
 * Writes JSON to a TOutputTarget as the calls arrive, keeping one Level per open object or array
 * in m_levels. Each key and value first calls separate(), which puts a comma before every item of
 * a level but the first, and none between a key and its value. Callers must pair each begin with
 * its end and follow each key with exactly one value. Members of the outermost object go on their
 * own lines, and closing that object ends the document with a newline.
 */
#include "JsonWriter.h"

#include <charconv>
#include <cmath>

#include "OutputTarget.h"
#include "common/NumberConversion.h"

// Infinities and NaN become null; any finite number goes through TNumberConversion::shortestChars.
std::string TJsonWriter::formatNumber(double number) {
    if (!std::isfinite(number)) return "null";
    char buf[32];  // "0" also for -0, which JSON readers treat alike anyway
    return std::string(buf, TNumberConversion::shortestChars(number, buf));
}

std::string TJsonWriter::escape(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::string out;
    out.reserve(std::size_t(utf8.size()) + 2);
    out.push_back('"');
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    static const char hex[] = "0123456789abcdef";
                    out += "\\u00";
                    out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 15]);
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
    return out;
}

void TJsonWriter::separate() {
    // A value right after a key belongs to it and takes no comma.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty()) return;
    Level& level = m_levels.back();
    if (level.hasItem) m_target.write(",");
    level.hasItem = true;
}

void TJsonWriter::beginObject() {
    separate();
    m_target.write("{");
    m_levels.push_back({true, false});
}

void TJsonWriter::endObject() {
    // The outermost object, when it has members, closes after a line break to match the one key()
    // puts before each of its members; an empty one closes as "{}".
    const bool topLevel = m_levels.size() == 1;
    const bool hadItems = m_levels.back().hasItem;
    m_levels.pop_back();
    m_target.write(topLevel && hadItems ? "\n}" : "}");
    if (m_levels.empty()) m_target.write("\n");
}

void TJsonWriter::beginArray() {
    separate();
    m_target.write("[");
    m_levels.push_back({false, false});
}

void TJsonWriter::endArray() {
    m_levels.pop_back();
    m_target.write("]");
}

void TJsonWriter::key(std::string_view name) {
    separate();
    // Only members of the outermost object start a new line; nested ones stay on one line.
    if (m_levels.size() == 1) m_target.write("\n");
    m_target.write(escape(QString::fromUtf8(name.data(), qsizetype(name.size()))));
    m_target.write(":");
    m_afterKey = true;
}

void TJsonWriter::value(double number) {
    separate();
    m_target.write(formatNumber(number));
}

void TJsonWriter::value(long long number) {
    separate();
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, number);
    m_target.write(std::string_view(buf, std::size_t(res.ptr - buf)));
}

void TJsonWriter::value(const QString& text) {
    separate();
    m_target.write(escape(text));
}

void TJsonWriter::value(const std::optional<double>& number) {
    if (number)
        value(*number);
    else
        null();
}

void TJsonWriter::null() {
    separate();
    m_target.write("null");
}

// Writes the elements itself, gathering their text in a chunk that goes to the target once it
// reaches 4000 characters, instead of one write per element. 0 and -0 both print "0" and
// non-finite values print null.
void TJsonWriter::numberArray(const double* values, std::size_t count) {
    beginArray();
    std::string chunk;
    chunk.reserve(4096);
    char buf[32];
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) chunk.push_back(',');
        const double v = values[i];
        if (!std::isfinite(v)) {
            chunk += "null";
        } else if (v == 0) {
            chunk.push_back('0');
        } else {
            const auto res = std::to_chars(buf, buf + sizeof buf, v);
            chunk.append(buf, res.ptr);
        }
        if (chunk.size() >= 4000) {
            m_target.write(chunk);
            chunk.clear();
        }
    }
    m_target.write(chunk);
    // The elements bypassed separate(), so the level's hasItem is set here from count.
    m_levels.back().hasItem = count > 0;
    endArray();
}
