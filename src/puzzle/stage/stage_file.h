#pragma once

#include <string>
#include <string_view>

#include "puzzle/stage/stage_info.h"

namespace Tumbleroo::Game {

/// The first line of a stage file. The game does not read it.
struct StageDataFileHeader {
  std::string headerType = "SDFH";
  int creatorId = 0;
  int version = 4;
  RECORD(StageDataFileHeader, headerType, creatorId, version);
};

/// A stage as it is shipped: a header line, then the stage's record and those of its cells as two enciphered lines.
struct StageFile {
  StageInfo stageInfo;
  CellGrid<StageDisposeInfo> stageDisposeInfos;

  /// These throw when the text does not decipher or parse, or fails the `Check`.
  static StageFile Read(std::string_view text, std::string_view key);
  static CellGrid<StageDisposeInfo> ReadCells(std::string_view json);
  std::string Write(std::string_view key) const;

  /// Throws `DataError` for a value that no board can be built from.
  void Check() const;

  /// The text of the stage with that id, from the "stage" bundle. Throws when there is none.
  static std::string Load(int stageId);
  /// Starts deciphering the stage with that id on a thread, so that `Read` of its text finds that done: for a loading
  /// screen to call. Does nothing for the stage read last, or one that cannot be loaded.
  static void ReadAhead(int stageId);
  /// For tools and tests: from now on `Load` gives this text for that stage, or with none, the bundle's again.
  static void Substitute(int stageId, std::optional<std::string> text);
};

}  // namespace Tumbleroo::Game
