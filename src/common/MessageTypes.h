#pragma once
// Kinds, button sets and result codes of the program's message dialog. The values are
// part of the program's contract: callers and the dialog agree on them.
#include <QtGlobal>

enum class MessageKind : quint8 {
    Warning = 0,
    Error = 1,
    Information = 2,
    Confirmation = 3,
    Plain = 4
};

using MessageButtons = quint16;
namespace MsgButton {
constexpr MessageButtons None = 0;
constexpr MessageButtons Yes = 1;
constexpr MessageButtons No = 2;
constexpr MessageButtons OK = 4;
constexpr MessageButtons Cancel = 8;
constexpr MessageButtons Abort = 16;
constexpr MessageButtons Retry = 32;
constexpr MessageButtons Ignore = 64;
constexpr MessageButtons All = 128;
constexpr MessageButtons NoToAll = 256;
constexpr MessageButtons YesToAll = 512;
constexpr MessageButtons Help = 1024;
}  // namespace MsgButton

using MessageResult = quint16;
namespace MsgResult {
constexpr MessageResult None = 0;
constexpr MessageResult OK = 1;
constexpr MessageResult Cancel = 2;
constexpr MessageResult Abort = 3;
constexpr MessageResult Retry = 4;
constexpr MessageResult Ignore = 5;
constexpr MessageResult Yes = 6;
constexpr MessageResult No = 7;
constexpr MessageResult All = 8;
constexpr MessageResult NoToAll = 9;
constexpr MessageResult YesToAll = 10;
}  // namespace MsgResult
