// The slide show's transitions: 25 ways to bring a picture onto the screen and 11 to take it off.
// A transition is a number of steps with a pace; the player draws as many steps as the time
// since the transition began allows, so a slow machine skips steps rather than slowing down.
// Whatever steps were drawn, finish() leaves an entry on the whole picture and an exit on black.
#pragma once

#include <QImage>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;

namespace zel::publish {

enum class TransitionPhase
{
    Entry,
    Exit
};

// The texts of the editor's lists; the row is the transition's number.
const QStringList& entryTransitionNames(); // 25 rows
const QStringList& exitTransitionNames(); // 11 rows, the first of the entry list

class Transition
{
public:
    // Null for a number outside the phase's list: nothing is drawn. `picture` is the picture an
    // entry brings in, or the one an exit takes off. `seed` drives the random transitions (the
    // exit plumb line always uses its own fixed seed).
    static std::unique_ptr<Transition> make(
        TransitionPhase phase, int number, const QImage& picture, unsigned seed);

    int steps() const { return steps_; }
    // Milliseconds for one step.
    double pace() const { return pace_; }
    // How many steps are due after `milliseconds`.
    int stepsDue(double milliseconds) const;

    // Draws steps done + 1 to `upTo` with a painter whose origin is the picture's top-left corner.
    void draw(QPainter& screen, int done, int upTo);
    // The end state: the whole picture for an entry, black for an exit.
    void finish(QPainter& screen) const;

    struct Tile
    {
        int x;
        int y;
    };
    struct Piece
    {
        int band;
        int from;
        int to;
    };

private:
    Transition() = default;

    TransitionPhase phase_ = TransitionPhase::Entry;
    int number_ = 0;
    QImage picture_;
    int width_ = 0;
    int height_ = 0;
    int steps_ = 0;
    double pace_ = 1;
    bool closedForm_ = true; // a step draws its whole state, so only the last due step is drawn
    std::vector<int> columns_; // plumb-line column order
    std::vector<Tile> tiles_; // tiles in the order they are drawn
    std::vector<std::vector<Piece>> passes_; // fringe pieces of each pass

    void plan(unsigned seed);
    void drawStep(QPainter& screen, int step) const;
    void drawEntry(QPainter& screen, int step) const;
    void drawExit(QPainter& screen, int step) const;
};

} // namespace zel::publish
