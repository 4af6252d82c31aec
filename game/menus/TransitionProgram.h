#pragma once
// The menu windows' transition program (menu_transition_shader.fsh on the
// effect programs' vertex stage), in the ways the switches below ask for,
// and the row table it reads its rows' values from.

#include <cstdint>

namespace engine {
class GLProgram;
}

namespace game {

// On (the default): while a transition runs, the program reads the window's
// texture only for the transition's own pixel. Off: it reads it once more
// first for the window at rest, as it used to (a software rasteriser runs
// that read on every pixel whether the program keeps it or not; the
// pictures are the same). TESSARY_TRANSITION_READS_ONCE=0 in the game.
extern bool transitionProgramReadsOnce;

// On (the default): the program reads each row's shake and drop values from
// the row table (below), written once a frame of the transition's clock,
// rather than working out three sines on every pixel (the values change
// once per row of four pixels). Off: worked out per pixel as they used to
// be. The same sums on the same numbers: the same values.
// TESSARY_TRANSITION_ROW_TABLE=0 in the game.
extern bool transitionRowsFromTable;

// The texture unit the row table is read on (no other drawing uses it).
inline constexpr uint32_t transitionRowTableUnit = 7;

// A new reference to the program, its read at rest left out when
// `readsOnce`, its rows' values read from the row table when `fromTable`;
// null (logged) when it does not build.
engine::GLProgram* buildTransitionProgram(bool readsOnce, bool fromTable);

// The row table: texel (0, row) holds the three values the program draws
// for that row of four pixels of the design height, for one frame of the
// transition's clock. Each window keeps one; they all hold the same values
// for the same clock, so any of them bound serves every window. Main thread,
// with the GL context it was made in current.
class TransitionRowTable {
public:
    TransitionRowTable() = default;
    TransitionRowTable(const TransitionRowTable&) = delete;
    TransitionRowTable& operator=(const TransitionRowTable&) = delete;
    ~TransitionRowTable();

    // The table holds the values for the frame of `time` (menuClock) and is
    // bound on transitionRowTableUnit, written now when it held another
    // frame's; false when it cannot be had (no float target: the program
    // then works the values out itself).
    bool readyFor(float time);

private:
    bool make();
    void write(float time);

    uint64_t context_ = 0;
    bool tried_ = false;
    bool made_ = false;
    uint32_t texture_ = 0;
    uint32_t framebuffer_ = 0;
    engine::GLProgram* program_ = nullptr;
    int32_t rows_ = 0;
    bool written_ = false;
    float frame_ = 0.0f;
};

}  // namespace game
