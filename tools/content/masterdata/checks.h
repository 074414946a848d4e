#pragma once

#include <string>
#include <vector>

#include "content/masterdata/sheet.h"
#include "engine/base/record.h"

namespace content {

/// Holds the tables against each other, against the string keys and against what the game takes for granted.
/// `sheets` has every table. Each fault begins with its file and line.
std::vector<std::string> CheckMasterData(const Sheets& sheets, const engine::AssetCatalog& catalog);

}  // namespace content
