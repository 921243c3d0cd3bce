// Running totals of what the board has done, for the built-in player's summary and for tuning.
#pragma once

namespace game {

struct BoardStats {
    int Releases = 0;        // releases that started a destruction
    int Chains = 0;          // destruction sequences of normal chains
    int CellsDestroyed = 0;  // cells removed by sequences (a blast's own bomb included)
    int BombsMade = 0;
    int BombsExploded = 0;  // blast sequences, touched or set off by another blast
    int CountSent = 0;      // the counts handed to trails
    int LongestChain = 0;

    BoardStats& operator+=(const BoardStats& o) {
        Releases += o.Releases;
        Chains += o.Chains;
        CellsDestroyed += o.CellsDestroyed;
        BombsMade += o.BombsMade;
        BombsExploded += o.BombsExploded;
        CountSent += o.CountSent;
        LongestChain = LongestChain > o.LongestChain ? LongestChain : o.LongestChain;
        return *this;
    }
};

}  // namespace game
