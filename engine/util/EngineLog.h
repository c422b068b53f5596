#pragma once

// The engine's own text logs, both in the program folder:
// - the run log "GameRun.log", emptied at every engine start;
// - the daily log "Game%d%02d%02d.log", the same file as the library log of the client,
//   each writing its own line format.
// Each call opens the file, appends one dated line and closes it again; a file that
// cannot be opened loses the line silently. Texts longer than 1,035 bytes are cut.
// Never pass outside text as the format: log it with "%s".

// Empties the run log and writes the line for "GameCore Start".
void StartRunLog();

// Appends one line to the run log.
void WriteRunLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends the line unless the same line was written by this call since the run log started,
// so that a complaint a redraw repeats (a missing picture) is told once. At most 1,024 lines
// are told so; past them one line says that further ones are not logged.
void WriteRunLogOnce(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends one line to the daily log.
void EngineLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Shows "<what> 由于以下错误而失败: <system text>" for the last system error, in a message
// box without owner, captioned "错误".
void ShowLastErrorBox(const char* what);
