#pragma once

#include <string>

namespace Tumbleroo::OutGame {

/// A cleared stage, kept in the stored settings until the server has taken it. The puzzle saves it before it reports
/// the clear; the main menu sends it again when that report was never answered.
struct StoredResult {
  /// Raises the flag too.
  void Save() const;
  static StoredResult Load();

  /// 1 while a result waits for the server.
  static int Flag();
  static void SetFlag(int flag);
  /// Lowers the flag after an error, unless the server was only down or its reply unreadable.
  static void DropIfRefused(int errorCode);

  int stageId = 0, score = 0, remainTurn = 0, medalGrade = 0, pieceFound = 0;
  std::string startKey;
};

}  // namespace Tumbleroo::OutGame
