/*
 * Draws the effects that bring a picture in or take it off, as numbered steps spread over time.
 * Transition::make chooses an effect and has plan fix its step count, its pace and, where needed,
 * a list of columns, tiles or passes. The player then asks stepsDue how far the clock has come,
 * calls draw for the steps since the last call, and ends with finish. Steps count from 1, so the
 * prepared lists are read at step - 1. finish sets the exact end state, which lets effects leave
 * gaps on the way.
 */
#include "publish/slideshow/Transitions.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <random>

namespace zel::publish {

namespace {

// Besides the square tiles, this is the width of the strips in effects 15 to 20 and the advance
// per step in 11 to 14, 22 and 23.
constexpr int tileSide = 20;
constexpr int plumbWidth = 16;
constexpr int plumbDrop = 8;
// Makes the exit version of effect 2 release its columns in the same order for a given width,
// whereas the entry uses the caller's seed.
constexpr unsigned exitPlumbSeed = 15;

// Rounds up so that a last partial stride gets its own step: 641 pixels by 2 give 321 steps. Zero
// or less gives 0, an effect without steps.
int ceilDiv(int value, int divisor)
{
    return value <= 0 ? 0 : (value + divisor - 1) / divisor;
}

// Holds the rounded-up last step at the edge: step 321 with stride 2 would be 642 and is cut to
// 641.
int upTo(int step, int stride, int limit)
{
    return std::min(step * stride, limit);
}

// Copies a part of the picture, clipped to it, so that its (sx, sy) lands at (dx, dy).
void put(QPainter& screen, const QImage& picture, int dx, int dy, int sx, int sy, int sw, int sh)
{
    const QRect source(sx, sy, sw, sh);
    const QRect clipped = source.intersected(picture.rect());
    if (clipped.isEmpty())
        return;
    // Moves the target by as much as was cut from the source's left and top. A tile at x -7 loses
    // 7 pixels and is drawn at 0, so its pixels keep their place.
    screen.drawImage(QPoint(dx + clipped.x() - sx, dy + clipped.y() - sy), picture, clipped);
}

void fill(QPainter& screen, int x, int y, int width, int height)
{
    if (width > 0 && height > 0)
        screen.fillRect(x, y, width, height, Qt::black);
}

// Every column index once, in random order: pick among those left, move the last into its slot.
std::vector<int> plumbOrder(int count, unsigned seed)
{
    std::minstd_rand random(seed);
    std::vector<int> left(count);
    for (int i = 0; i < count; ++i)
        left[i] = i;
    std::vector<int> order;
    while (!left.empty()) {
        // With 0, 1, 2, 3 left and index 1 picked, column 1 is output and 3 takes its slot,
        // leaving 0, 3, 2. Each pick thus costs the same however many columns remain.
        const size_t picked = random() % left.size();
        order.push_back(left[picked]);
        left[picked] = left.back();
        left.pop_back();
    }
    return order;
}

// Draws as many tiles as the grid has cells, 6 by 3 = 18 for 100 by 50 pixels, but with repeats,
// so some cells can stay untouched until finish.
std::vector<Transition::Tile> randomTiles(int width, int height, unsigned seed)
{
    std::minstd_rand random(seed);
    const int columns = width / tileSide + 1;
    const int rows = height / tileSide + 1;
    std::vector<Transition::Tile> tiles;
    for (int count = columns * rows; count > 0; --count) {
        const int column = int(random() % columns);
        const int row = int(random() % rows);
        tiles.push_back({column * tileSide, row * tileSide});
    }
    return tiles;
}

// The rings of tiles from the edges inward.
std::vector<Transition::Tile> spiralTiles(int width, int height)
{
    const int columns = width / tileSide + 1;
    const int rows = height / tileSide + 1;
    std::vector<Transition::Tile> tiles;
    // Each ring runs along the top to the right, down the right side, back along the bottom and up
    // the left side. A picture of 100 by 50 has 3 rows and so one ring of 6 + 3 + 7 + 4 = 20
    // tiles. Tiles that overrun the picture are cut or dropped by put, and a height under 20 gives
    // no ring at all.
    for (int k = 0; k < rows / 2; ++k) {
        const int ringRows = rows - k;
        for (int i = 0; i < columns - k; ++i)
            tiles.push_back({i * tileSide, tileSide * k});
        for (int i = 0; i < ringRows; ++i)
            tiles.push_back({width - tileSide - tileSide * k, i * tileSide});
        for (int i = 0; i < columns - k + 1; ++i)
            tiles.push_back({tileSide * (columns - 1) - tileSide * k - i * tileSide,
                height - tileSide - tileSide * k});
        for (int i = 0; i < ringRows + 1; ++i)
            tiles.push_back({tileSide * k, tileSide * (rows - 1) - tileSide * k - i * tileSide});
    }
    return tiles;
}

// Fringes: each pass moves every band that is not through by a random 0 to 9 pixels.
std::vector<std::vector<Transition::Piece>> fringePasses(int bands, int length, unsigned seed)
{
    std::minstd_rand random(seed);
    std::vector<int> progress(bands, 0);
    std::vector<std::vector<Transition::Piece>> passes;
    for (;;) {
        std::vector<Transition::Piece> pass;
        for (int band = 0; band < bands; ++band) {
            if (progress[band] >= length)
                continue;
            const int extent = int(random() % 10);
            // The piece is cut at the length while the progress may pass it: at 95 of 100 a move
            // of 8 records 95 to 100 and leaves 103, which takes the band out of later passes. A
            // move of 0 records an empty piece, which put ignores.
            pass.push_back({band, progress[band], std::min(progress[band] + extent, length)});
            progress[band] += extent;
        }
        // No band had anything left to do, so the pass before was the last. A length of 0 ends
        // here at once with no passes.
        if (pass.empty())
            break;
        passes.push_back(std::move(pass));
    }
    return passes;
}

} // namespace

const QStringList& entryTransitionNames()
{
    static const QStringList names{
        QStringLiteral("无效果"),
        QStringLiteral("水平分割"),
        QStringLiteral("铅锤"),
        QStringLiteral("光栅"),
        QStringLiteral("Roll Up"),
        QStringLiteral("向下滚动"),
        QStringLiteral("平铺"),
        QStringLiteral("垂直居中"),
        QStringLiteral("垂直分割"),
        QStringLiteral("擦除左边"),
        QStringLiteral("擦除右边"),
        QStringLiteral("Déroulement vertical Haut-Bas"),
        QStringLiteral("Déroulement vertical Bas-Haut"),
        QStringLiteral("Défilement 45° bas gauche vers haut droit"),
        QStringLiteral("Défilement 45° haut gauche vers bas droit"),
        QStringLiteral("存储纵向"),
        QStringLiteral("存储横向"),
        QStringLiteral("Franges de haut en bas"),
        QStringLiteral("Franges de bas en haut"),
        QStringLiteral("Franges de gauche à droite"),
        QStringLiteral("Franges de droite à gauche"),
        QStringLiteral("Spirale"),
        QStringLiteral("Défilement de gauche à droite"),
        QStringLiteral("Défilement de droite à gauche"),
        QStringLiteral("缩放"),
    };
    return names;
}

const QStringList& exitTransitionNames()
{
    // The exits are numbered like the first eleven entries, 0 to 10, and share their names.
    static const QStringList names = entryTransitionNames().mid(0, 11);
    return names;
}

std::unique_ptr<Transition> Transition::make(
    TransitionPhase phase, int number, const QImage& picture, unsigned seed)
{
    // These counts have to match the lengths of the two name lists, as the position of a name is
    // the number passed here.
    const int count = phase == TransitionPhase::Entry ? 25 : 11;
    if (number < 0 || number >= count)
        return nullptr;
    std::unique_ptr<Transition> transition(new Transition);
    transition->phase_ = phase;
    transition->number_ = number;
    transition->picture_ = picture.convertToFormat(QImage::Format_RGB32);
    transition->width_ = picture.width();
    transition->height_ = picture.height();
    // Comes last because plan reads the phase, the number and the size set above.
    transition->plan(phase == TransitionPhase::Exit && number == 2 ? exitPlumbSeed : seed);
    return transition;
}

void Transition::plan(unsigned seed)
{
    const int w = width_;
    const int h = height_;
    const int half = h / 2;
    const bool entry = phase_ == TransitionPhase::Entry;
    // The pace is in milliseconds per step, so 0.1 means ten steps each millisecond. closedForm
    // tells draw that one step paints the whole state up to then and that earlier ones may be
    // skipped; effects whose steps add their own part pass false. The divisors used for the step
    // counts below must agree with the strides in drawEntry and drawExit.
    auto set = [this](int steps, double pace, bool closedForm = true) {
        steps_ = std::max(steps, 0);
        pace_ = pace;
        closedForm_ = closedForm;
    };
    switch (number_) {
    case 0:
        set(0, 1);
        break;
    case 1:
        set(ceilDiv(w, 2), 1);
        break;
    case 2:
        // Counts whole columns: a width of 100 gives 6, covering 96 pixels, and finish supplies
        // the other 4. A width under 16 gives no columns and no steps.
        columns_ = plumbOrder(w / plumbWidth, seed);
        set(int(columns_.size()) * ceilDiv(h, plumbDrop), 1, false);
        break;
    case 3:
        set(ceilDiv(w, 4), 10);
        break;
    case 4:
    case 5:
        set(ceilDiv(h, 2), 10);
        break;
    case 6:
        tiles_ = randomTiles(w, h, seed);
        set(int(tiles_.size()), 0.1, false);
        break;
    // The halves differ by a row when the height is odd, so the taller one sets the count: 101
    // rows split into 50 and 51 and take 26 steps.
    case 7:
        set(ceilDiv(std::max(half, h - half), 2), 10);
        break;
    case 8:
        set(ceilDiv(h, 2), 1);
        break;
    case 9:
        set(ceilDiv(w, 2), entry ? 10 : 1);
        break;
    case 10:
        set(ceilDiv(w, 2), 1);
        break;
    case 11:
    case 12:
        set(h / tileSide + 1, 10);
        break;
    case 13:
    case 14:
        set(ceilDiv(std::max(w, h), tileSide), 1);
        break;
    case 15:
    case 16:
        set(tileSide, 8, false);
        break;
    case 17:
    case 18:
        // The bands run down the picture's height here, and along its width in effects 19 and 20,
        // which is why the two sizes change places there.
        passes_ = fringePasses(w / tileSide + 1, h, seed);
        set(int(passes_.size()), 5, false);
        break;
    case 19:
    case 20:
        passes_ = fringePasses(h / tileSide + 1, w, seed);
        set(int(passes_.size()), number_ == 19 ? 1 : 5, false);
        break;
    case 21:
    case 24:
        tiles_ = spiralTiles(w, h);
        set(int(tiles_.size()), number_ == 21 ? 1 : 0.2, false);
        break;
    case 22:
        set(w / tileSide + 1, 1);
        break;
    case 23:
        set(w / tileSide + 2, 1);
        break;
    default:
        set(0, 1);
    }
}

int Transition::stepsDue(double milliseconds) const
{
    if (steps_ == 0 || milliseconds <= 0)
        return 0;
    // The limit is applied before the conversion to int, so a long elapsed time cannot overflow
    // it. At a pace of 10, 95 ms give 9 steps.
    return int(std::min<double>(steps_, std::floor(milliseconds / pace_)));
}

void Transition::draw(QPainter& screen, int done, int upToStep)
{
    upToStep = std::min(upToStep, steps_);
    if (upToStep <= done)
        return;
    // With 3 steps done and 7 due, a closed form draws step 7 alone, while the others draw 4, 5, 6
    // and 7 in turn.
    if (closedForm_) {
        drawStep(screen, upToStep);
        return;
    }
    for (int step = done + 1; step <= upToStep; ++step)
        drawStep(screen, step);
}

void Transition::finish(QPainter& screen) const
{
    if (phase_ == TransitionPhase::Entry)
        screen.drawImage(QPoint(0, 0), picture_);
    else
        fill(screen, 0, 0, width_, height_);
}

void Transition::drawStep(QPainter& screen, int step) const
{
    if (phase_ == TransitionPhase::Entry)
        drawEntry(screen, step);
    else
        drawExit(screen, step);
}

void Transition::drawEntry(QPainter& p, int step) const
{
    const QImage& pic = picture_;
    const int w = width_;
    const int h = height_;
    const int half = h / 2;
    switch (number_) {
    case 1: {
        // The upper half slides in from the right and the lower from the left. At width 640, step
        // 100 shows 200 columns: the upper half's left part at x 440, the lower half's right part
        // at x 0.
        const int s = upTo(step, 2, w);
        put(p, pic, w - s, 0, 0, 0, s, half);
        put(p, pic, 0, half, w - s, half, s, h - half);
        break;
    }
    case 2: {
        const int perColumn = ceilDiv(h, plumbDrop);
        // The steps finish one column before starting the next. At height 50 a column takes 7
        // steps, so step 9 is the second step of the second column in the list and shows 16 rows.
        // The bottom rows appear first, as if the column dropped in from above.
        const int x = columns_[(step - 1) / perColumn] * plumbWidth;
        const int b = std::min(((step - 1) % perColumn + 1) * plumbDrop, h);
        put(p, pic, x, 0, x, h - b, plumbWidth, b);
        break;
    }
    case 3: {
        const int s = upTo(step, 4, w);
        for (int band = 0; band * 8 < h; ++band) {
            // Bands of 8 rows are counted from the bottom, so an odd remainder makes the topmost
            // one thinner: at height 50 it has 2 rows. Neighbouring bands slide in from opposite
            // sides.
            const int bottom = h - band * 8;
            const int top = std::max(0, bottom - 8);
            if (band % 2 == 0)
                put(p, pic, w - s, top, 0, top, s, bottom - top);
            else
                put(p, pic, 0, top, w - s, top, s, bottom - top);
        }
        break;
    }
    case 4: {
        const int s = upTo(step, 2, h);
        put(p, pic, 0, h - s, 0, 0, w, s);
        break;
    }
    case 5: {
        const int s = upTo(step, 2, h);
        put(p, pic, 0, 0, 0, h - s, w, s);
        break;
    }
    case 6:
    case 21:
    case 24: {
        const Tile& tile = tiles_[step - 1];
        put(p, pic, tile.x, tile.y, tile.x, tile.y, tileSide, tileSide);
        break;
    }
    case 7: {
        const int s = upTo(step, 2, std::max(half, h - half));
        const int upper = std::min(s, half);
        const int lower = std::min(s, h - half);
        // Both halves slide out of the middle line, the upper one upwards with its top rows first,
        // the lower one downwards with its bottom rows first.
        put(p, pic, 0, half - upper, 0, 0, w, upper);
        put(p, pic, 0, half, 0, h - lower, w, lower);
        break;
    }
    case 8: {
        const int s = upTo(step, 2, h);
        const int middle = w / 2;
        put(p, pic, 0, h - s, 0, 0, middle, s);
        put(p, pic, middle, 0, middle, h - s, w - middle, s);
        break;
    }
    case 9: {
        const int s = upTo(step, 2, w);
        put(p, pic, 0, 0, w - s, 0, s, h);
        break;
    }
    case 10: {
        const int s = upTo(step, 2, w);
        put(p, pic, w - s, 0, 0, 0, s, h);
        break;
    }
    case 11:
    case 12: {
        // The whole picture is squeezed into the band, which grows from the top in 11 and from the
        // bottom in 12: step 3 shows it 60 pixels high.
        const int band = std::min(tileSide * step, h);
        const QRect target(0, number_ == 11 ? 0 : h - band, w, band);
        if (!target.isEmpty())
            p.drawImage(target, pic);
        break;
    }
    case 13:
    case 14: {
        const int side = tileSide * step;
        // Effect 13 pushes the picture in from the bottom left, its top right corner leading. At
        // 640 by 480, step 5 puts the 100 pixel square from (540, 0) at (0, 380). Effect 14 does
        // the same from the top left with the bottom right corner.
        const int sx = std::max(0, w - side);
        if (number_ == 13)
            put(p, pic, 0, h - std::min(side, h), sx, 0, side, side);
        else
            put(p, pic, 0, 0, sx, std::max(0, h - side), side, side);
        break;
    }
    case 15:
        // Adds one pixel column to each strip of 20, so 20 steps fill the strips. What lies right
        // of the last whole strip waits for finish: 10 columns at width 650.
        for (int j = 0; j < w / tileSide; ++j)
            put(p, pic, step - 1 + tileSide * j, 0, step - 1 + tileSide * j, 0, 1, h);
        break;
    case 16:
        for (int j = 0; j < h / tileSide; ++j)
            put(p, pic, 0, step - 1 + tileSide * j, 0, step - 1 + tileSide * j, w, 1);
        break;
    case 17:
    case 18:
    case 19:
    case 20:
        // Pieces are measured from the side where the fringes start, so 18 and 20 mirror them: in
        // 18, a piece from 0 to 7 at height 480 covers rows 473 to 479.
        for (const Piece& piece : passes_[step - 1]) {
            const int length = piece.to - piece.from;
            const int at = piece.band * tileSide;
            if (number_ == 17)
                put(p, pic, at, piece.from, at, piece.from, tileSide, length);
            else if (number_ == 18)
                put(p, pic, at, h - piece.to, at, h - piece.to, tileSide, length);
            else if (number_ == 19)
                put(p, pic, piece.from, at, piece.from, at, length, tileSide);
            else
                put(p, pic, w - piece.to, at, w - piece.to, at, length, tileSide);
        }
        break;
    case 22:
        put(p, pic, 0, 0, 0, 0, std::min(tileSide * step, w), h);
        break;
    case 23: {
        const int x = std::max(0, w - tileSide * step);
        put(p, pic, x, 0, x, 0, w - x, h);
        break;
    }
    default:
        break;
    }
}

// The sliding effects move what is left of the picture and blacken the strip it gives up, so one
// step covers the picture's earlier position completely. At full travel the remaining part has no
// width or height and put skips it.
void Transition::drawExit(QPainter& p, int step) const
{
    const QImage& pic = picture_;
    const int w = width_;
    const int h = height_;
    const int half = h / 2;
    switch (number_) {
    case 1: {
        const int s = upTo(step, 2, w);
        put(p, pic, 0, 0, s, 0, w - s, half);
        fill(p, w - s, 0, s, half);
        put(p, pic, s, half, 0, half, w - s, h - half);
        fill(p, 0, half, s, h - half);
        break;
    }
    case 2: {
        const int perColumn = ceilDiv(h, plumbDrop);
        const int x = columns_[(step - 1) / perColumn] * plumbWidth;
        const int y = std::min(((step - 1) % perColumn + 1) * plumbDrop, h);
        // The column falls: its top y rows turn black and the rest is drawn y rows lower, losing
        // its bottom rows at the picture's edge.
        fill(p, x, 0, plumbWidth, y);
        put(p, pic, x, y, x, 0, plumbWidth, h - y);
        break;
    }
    case 3: {
        const int s = upTo(step, 4, w);
        for (int band = 0; band * 8 < h; ++band) {
            // Counted from the top here, so an incomplete band lies at the bottom, unlike in the
            // entry.
            const int top = band * 8;
            const int height = std::min(8, h - top);
            if (band % 2 == 0) {
                put(p, pic, 0, top, s, top, w - s, height);
                fill(p, w - s, top, s, height);
            } else {
                put(p, pic, s, top, 0, top, w - s, height);
                fill(p, 0, top, s, height);
            }
        }
        break;
    }
    case 4: {
        const int s = upTo(step, 2, h);
        put(p, pic, 0, 0, 0, s, w, h - s);
        fill(p, 0, h - s, w, s);
        break;
    }
    case 5: {
        const int s = upTo(step, 2, h);
        put(p, pic, 0, s, 0, 0, w, h - s);
        fill(p, 0, 0, w, s);
        break;
    }
    case 6: {
        const Tile& tile = tiles_[step - 1];
        // Blackening a tile twice does no harm, and finish blackens the cells that were not drawn.
        fill(p, tile.x, tile.y, tileSide, tileSide);
        break;
    }
    case 7: {
        const int s = upTo(step, 2, std::max(half, h - half));
        const int upper = std::min(s, half);
        const int lower = std::min(s, h - half);
        fill(p, 0, 0, w, upper);
        // The halves slide into the middle line, the reverse of the entry: the upper one moves
        // down and is cut at the middle, the lower one moves up and is cut there too.
        put(p, pic, 0, upper, 0, 0, w, half - upper);
        put(p, pic, 0, half, 0, half + lower, w, h - half - lower);
        fill(p, 0, h - lower, w, lower);
        break;
    }
    case 8: {
        const int s = upTo(step, 2, h);
        const int middle = w / 2;
        fill(p, 0, 0, middle, s);
        // The left half leaves downwards and the right half upwards, each followed by black.
        put(p, pic, 0, s, 0, 0, middle, h - s);
        put(p, pic, middle, 0, middle, s, w - middle, h - s);
        fill(p, middle, h - s, w - middle, s);
        break;
    }
    case 9: {
        const int s = upTo(step, 2, w);
        fill(p, 0, 0, s, h);
        put(p, pic, s, 0, 0, 0, w - s, h);
        break;
    }
    case 10: {
        const int s = upTo(step, 2, w);
        put(p, pic, 0, 0, s, 0, w - s, h);
        fill(p, w - s, 0, s, h);
        break;
    }
    default:
        break;
    }
}

} // namespace zel::publish
