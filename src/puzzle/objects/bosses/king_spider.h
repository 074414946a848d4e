#pragma once

#include "puzzle/objects/bosses/boss_base.h"

namespace Tumbleroo::Game {

/// Throws thorns that clear blocks. After a special has hit it, it leaves the board for a move and drops back anywhere.
class BossKingSpiderBase : public BossBase {
  COMPONENT(BossKingSpiderBase, BossBase)

  /// It is off the board, or on its way there.
  bool isHide = false;

  void SetBoss(const BossInfo& boss_info, const MissionInfo& mission_info) override;
  void SetAdvent() override;
  void AddCursor() override;
  void ProcessAction() override;
  bool ProcessEndAbility() override;
  void Damage(int damage_, bool special_) override;
  /// Null makes it climb off.
  void SetMove(Cell* target_cell) override;
  bool CheckEnableMove(const Cell* cell) const override { return FitsAt(*cell); }
  void CreateKingSpiderThornEffect(Cell* target_cell);

 protected:
  void Update_Move() override;
  void OnAction() override;
  virtual const char* ThornTemplate() const = 0;

 private:
  enum Step { Travel, Landing };

  void DropBack();

  SoundRef thornAudioClip;
  /// A special has hit it since it last hid.
  bool _hideFlag = false;
  /// The player's moves while it has been away.
  int _hideCursor = 0;
};

class BossKingSpider1 : public BossKingSpiderBase {
  COMPONENT(BossKingSpider1, BossKingSpiderBase)

 protected:
  const char* ThornTemplate() const override { return "KingSpider1ThornEffect"; }
};

class BossKingSpider2 : public BossKingSpiderBase {
  COMPONENT(BossKingSpider2, BossKingSpiderBase)

 protected:
  const char* ThornTemplate() const override { return "KingSpider2ThornEffect"; }
};

}  // namespace Tumbleroo::Game
