#pragma once
// The insect battle's rules, apart from its screen: the enemy and move tables, the stats of both
// sides as script variables, hits, damage, stat changes, the opponent's choice of move, captures
// and the player's buttons. Every random number comes from CRandom::Next() in a fixed order, so a
// battle replays exactly from the same seed. All state lives in the variables; the rules keep
// none of their own.
#include <cstdint>

class CVariableStore;

class CBattleRules {
 public:
  // Sides and stats. Stat k of side s has its base in variable 130 + 30s + k, the raised amount
  // in 140 + 30s + k and the lowered amount in 150 + 30s + k.
  static constexpr int kPlayer = 0, kOpponent = 1;
  enum EStat { kPresent = 0, kAccuracy = 1, kEvasion = 2, kAttack = 3, kDefence = 4, kCritical = 5, kMaxHp = 6, kHp = 7 };
  static constexpr int kStatCount = 10;
  static constexpr int kFirstBaseVariable = 130, kSideStride = 30, kRaisedOffset = 10, kLoweredOffset = 20;
  // The player's eleven buttons: stock in variable 101 + i, readiness in 113 + i.
  static constexpr int kButtons = 11;
  static constexpr int kFirstStockVariable = 101, kFirstReadinessVariable = 113, kReady = 100;
  static constexpr int kFirstPlayerMove = 101, kLastPlayerMove = 111;
  // Buttons 8..10 capture. They are shown only with pattern 1, and a button that is not shown
  // can be neither clicked nor counted.
  static constexpr int kFirstCaptureButton = 8;
  static constexpr bool CapturesShown(int pattern) { return pattern == 1; }
  // Values read from the variables are kept within this, so that a damaged save cannot push the
  // arithmetic past the integer range.
  static constexpr int kStatLimit = 1000000;

  enum EKind { kKindNone = 0, kKindCritical = 1, kKindAttack = 2, kKindRaise = 3, kKindLower = 4, kKindCapture = 5 };

  struct SEnemyRow {
    int accuracy, evasion, attack, defence, critical, maxHp;
    int moves[5];    // rows of the move table; 0 or 255 is no move
    int weights[5];  // the chance of each
  };
  struct SMoveRow {
    int kind;
    int hpThreshold;  // the opponent may choose the move only with at least this much HP
    int effects[5];   // accuracy, evasion, attack, defence, critical
    const char* name;  // UTF-8 in the source; Name() gives the Shift-JIS the screen prints
  };
  static constexpr int kEnemyRows = 30;
  static constexpr int kMoveRows = 112;  // 0..111; the insect moves no button uses are left out

  // The opponent's choice: the move and the slot (1..5) it came from, which names its sound.
  struct SEnemyMove {
    int move = 0;
    int slot = 1;
  };

  // What a move did, for the screen to show.
  struct SOutcome {
    int target = kOpponent;
    bool missed = false;     // CheckHit missed, or no stat could change
    int damage = 0;          // kinds 1 and 2: the HP taken (0 when missed)
    bool critical = false;
    int changes[5] = {};     // kinds 3 and 4: the amount each stat changed by
  };

  // The player's wheel turns during an attack animation: each turn in a new direction adds the
  // growing combo to the bonus, which raises the critical chance.
  struct SWheel {
    int bonus = 0, combo = 0, direction = 0;
    // One frame's wheel event (+1 up, -1 down, 0 none); true when it counted.
    bool Feed(int wheel);
    void Reset() { bonus = combo = direction = 0; }
  };

  // The enemy row of an opponent; null outside the table.
  static const SEnemyRow* EnemyRow(int opponent);
  // Opponent numbers outside the table are brought to its nearest row.
  static int ClampOpponent(int opponent);
  // Row 1..111 of the move table (rows 56..100 and the left-out ones are kind 0). A move number
  // that names no row (0 and 255, the table's "no move", or anything outside 0..148) is kind 0
  // too: no move at all, without a name.
  static const SMoveRow& MoveRow(int move);
  // Whether the move does nothing at all (the opponent then lets its turn pass).
  static bool IsNoMove(int move) { return MoveRow(move).kind == kKindNone; }
  // The move's name in Shift-JIS.
  static const char* Name(int move);
  // The player's starting values: accuracy, evasion, attack, defence, critical, maximum HP.
  static constexpr int kPlayerStats[6] = {60, 30, 50, 30, 60, 300};

  explicit CBattleRules(CVariableStore& variables) : m_vars(variables) {}

  // Stats, kept within +-kStatLimit. Effective = max(0, base + raised + lowered).
  int Base(int side, int stat) const;
  int Raised(int side, int stat) const;
  int Lowered(int side, int stat) const;
  int Effective(int side, int stat) const;
  int Hp(int side) const { return Base(side, kHp); }
  // The maximum HP; at least 1, so shares of it never divide by 0.
  int MaxHp(int side) const;
  void SetHp(int side, int hp);
  // HP x 100 / maximum HP (below 0 or above 100 when the variables say so).
  int HpPercent(int side) const;

  // Zeroes both sides' 30 stat variables and sets the player's and the opponent's values.
  void SetUpSides(int opponent);

  bool CheckHit(int attacker, int move, int target);
  // The change field f (1..5) of the move would make to the target's stat f.
  int StatEffectAmount(int target, int field, int move) const;
  // Plays the move of the attacker on the target (on itself for kind 3); wheelBonus counts only
  // for the player's kind 1 moves.
  SOutcome ResolveMove(int attacker, int target, int move, int wheelBonus);
  SEnemyMove PickEnemyMove(int opponent, int hp);

  // Captures: H-degree at least the opponent's HP x 100 / maximum HP.
  bool CaptureSucceeds(int hDegree) const;

  // Buttons. Buttons 8..10 (captures) exist only where they are shown (pattern 1).
  int Stock(int button) const;
  int Readiness(int button) const;
  bool IsUsable(int button, int pattern) const;
  void TakeFromStock(int button);
  // Whether an attacking (0..3) or a shown capturing (8..10) button can still be used; stat
  // buttons alone do not keep the battle going.
  bool CanFightOn(int pattern) const;

 private:
  int Read(int number) const;
  static int Variable(int side, int stat, int offset) { return kFirstBaseVariable + kSideStride * side + offset + stat; }

  CVariableStore& m_vars;
};
