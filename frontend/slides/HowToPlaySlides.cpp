/*
 * Draws the how-to-play slides, one function per page, each painting a fixed layout through the
 * SlidePainter passed in. draw() picks the page function, which first calls frame() with its title
 * and page number and then places cards, labels, arrows and notes at set coordinates. Nothing is
 * kept between calls. The cards, scores and winners shown are constants and no game rule is run,
 * so an example, its marks and its text must be changed together. Later drawing lies over earlier
 * drawing, which is why a glow comes before its card and a dim after it.
 */
#include "frontend/slides/HowToPlaySlides.h"

#include "frontend/art/Tint.h"

#include <array>
#include <string>

namespace vantor::slides {

namespace {

using art::ArtFont;
using P = SlidePainter;

// Passed to frame() with a page number one higher than the index in draw(): case 0 draws page 1,
// case 8 page 9. Moving a slide means changing both numbers.
constexpr int kPages = HowToPlaySlides::kCount;
// A closed card peeks out this far above the open card lying on it.
constexpr float kPeek = 0.24f;

// Row label, right-aligned against the cards, vertically centred on a row.
void rowLabel(P& p, const std::string& s, float right, float centreY, int size = 22) {
    // text() takes the top of the line, so half the line height is taken off to centre the label
    // on centreY.
    p.text(s, right, centreY - p.lineHeight(size, ArtFont::SansBold) / 2, size, P::kMuted, Align::Right,
           ArtFont::SansBold);
}

// A closed card with an open card lying on it, as they lie on the table.
void stack(P& p, CardValue open, float x, float y, float w) {
    // The open card is drawn second so that it covers the closed one below the peeking strip. The
    // pair is 1.24 card heights tall, which has to be allowed for when a caption goes beneath it.
    p.back(x, y, w);
    p.card(open, x, y + P::cardHeight(w) * kPeek, w);
}

// Shows the deck and its suits on the left and both players' rows on the right. The 15 face-up
// cards are all different and keep to the deck described here: suites 1 and 2 start at 8, suites 3
// and 4 at 7, so 2 × 7 + 2 × 8 = 30 cards.
void deal(P& p) {
    p.frame("The deal", 1, kPages);

    // The deck on the left.
    const float deckX = 95, deckY = 104, deckW = 96;
    // Drawn from the back forward: the card shifted by 12 comes first and the unshifted one last,
    // on top. The shift makes the deck 108 wide, so its caption is centred at deckX + 48 + 6.
    for (int i = 4; i >= 0; --i) p.back(deckX + i * 3.0f, deckY + i * 3.0f, deckW);
    p.text("30 cards", deckX + deckW / 2 + 6, deckY + P::cardHeight(deckW) + 22, 28, P::kInk, Align::Center,
           ArtFont::SansBold);
    const float suitY = 318;
    p.panel(34, suitY - 14, 300, 132);
    p.suit(1, 66, suitY + 18, 26);
    p.suit(2, 98, suitY + 18, 26);
    p.text("8 9 10 J Q K A", 124, suitY + 3, 24, P::kInk);
    p.suit(3, 66, suitY + 62, 26);
    p.suit(4, 98, suitY + 62, 26);
    p.text("7 8 9 10 J Q K A", 124, suitY + 47, 24, P::kInk);
    p.paragraph("Four suits of seven or eight cards. A is the highest card, then K, Q, J, 10 and down.", 34, suitY + 134,
                300, 19, P::kMuted);

    // Two players, three rows of five each.
    const float w = 40, gap = 46, rowTop = 150, rowStep = 68;
    const float leftX = 478, rightX = 738;
    const std::array<const char*, 3> rows = {"Hand", "Closed", "Open"};
    // The labels stand once, left of the computer's rows, and serve both players because the rows
    // share their heights: 150, 218 and 286.
    for (int r = 0; r < 3; ++r) rowLabel(p, rows[static_cast<std::size_t>(r)], 462, rowTop + r * rowStep + P::cardHeight(w) / 2);
    // A row is 4 × 46 + 40 = 224 wide, so adding 112 centres the name over it.
    p.text("Computer", leftX + 112, 100, 24, P::kGold, Align::Center, ArtFont::SansBold);
    p.text("You", rightX + 112, 100, 24, P::kGold, Align::Center, ArtFont::SansBold);
    // A CardValue is the suite, 1 to 4, then the rank, where 11 to 14 stand for J, Q, K and A: {1,
    // 14} is the ace of suite 1.
    const std::array<CardValue, 5> yourHand = {CardValue{1, 14}, CardValue{2, 10}, CardValue{3, 12}, CardValue{3, 8},
                                               CardValue{4, 9}};
    const std::array<CardValue, 5> theirOpen = {CardValue{2, 13}, CardValue{4, 7}, CardValue{1, 9}, CardValue{3, 14},
                                                CardValue{2, 8}};
    const std::array<CardValue, 5> yourOpen = {CardValue{4, 12}, CardValue{1, 11}, CardValue{3, 10}, CardValue{2, 12},
                                               CardValue{4, 14}};
    for (int i = 0; i < 5; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const float lx = leftX + i * gap, rx = rightX + i * gap;
        // The computer's hand and closed cards show backs, while your hand is face up. The closed
        // and open rows are drawn apart here; stack() lays them together on the next slide.
        p.back(lx, rowTop, w);
        p.back(lx, rowTop + rowStep, w);
        p.card(theirOpen[k], lx, rowTop + 2 * rowStep, w);
        p.card(yourHand[k], rx, rowTop, w);
        p.back(rx, rowTop + rowStep, w);
        p.card(yourOpen[k], rx, rowTop + 2 * rowStep, w);
    }
    p.arrow(236, 175, 348, 175, P::kGold, 6);
    p.text("deal", 292, 140, 22, P::kGold, Align::Center, ArtFont::SansBold);

    // The text starts at 372 to stay clear of the suit legend, which fills the left side up to 34
    // + 300 = 334.
    p.notes({{"Each player gets 15 cards in three rows of five: a hand, a row of closed cards lying face down, "
              "and a row of open cards.",
              22, P::kInk},
             {"Only you see your hand. The open cards of both players turn face up once trump is chosen.", 20,
              P::kMuted}},
            372, 540, 596);
}

// Lays out one player's table cards as five stacks with the hand beneath, then names the rows at
// the right. The arrows aim at the last column, whose left edge is 60 + 4 × 98 = 452 and right
// edge 534, so their tips follow when left, step or w changes.
void rows(P& p) {
    p.frame("Your three rows", 2, kPages);
    const float w = 82, step = 98, left = 60, tableY = 104, handY = 302;
    const std::array<CardValue, 5> open = {CardValue{2, 11}, CardValue{4, 10}, CardValue{1, 13}, CardValue{3, 9},
                                           CardValue{2, 14}};
    const std::array<CardValue, 5> hand = {CardValue{1, 8}, CardValue{3, 12}, CardValue{4, 14}, CardValue{2, 9},
                                           CardValue{3, 7}};
    for (int i = 0; i < 5; ++i) stack(p, open[static_cast<std::size_t>(i)], left + i * step, tableY, w);
    for (int i = 0; i < 5; ++i) p.card(hand[static_cast<std::size_t>(i)], left + i * step, handY, w);

    const float h = P::cardHeight(w), last = left + 4 * step;
    // Labels on the right, each with an arrow to what it names.
    const float labelX = 600;
    p.text("Closed card", labelX, 92, 26, P::kGold, Align::Left, ArtFont::SansBold);
    p.paragraph("face down, under an open card", labelX, 124, 360, 20, P::kMuted);
    // The arrow ends halfway down the strip that peeks out, 0.12 card heights below the top of the
    // closed card; a much lower end would point at the open card.
    p.curvedArrow(labelX - 10, 112, last + w + 40, 100, last + w - 8, tableY + h * kPeek * 0.5f, P::kGold, 4);

    p.text("Open card", labelX, 180, 26, P::kGold, Align::Left, ArtFont::SansBold);
    p.paragraph("face up, each lying on one closed card", labelX, 212, 360, 20, P::kMuted);
    // Here the end point skips the peeking strip and goes half a card further down, to the middle
    // of the open card's right edge.
    p.curvedArrow(labelX - 10, 200, last + w + 30, 214, last + w + 4, tableY + h * kPeek + h * 0.5f, P::kGold, 4);

    p.text("Hand", labelX, 304, 26, P::kGold, Align::Left, ArtFont::SansBold);
    p.paragraph("your five cards; only you see them", labelX, 336, 360, 20, P::kMuted);
    p.arrow(labelX - 10, 322, last + w + 10, handY + h * 0.45f, P::kGold, 4);

    p.notes({{"You may play any face-up card: from your hand, from the open row, or a closed card once it has "
              "turned face up. The computer's rows lie the same way across the table.",
              22, P::kInk}},
            40, 540, 920);
}

// Follows one stack through three steps from left to right. The card named open appears in steps 1
// and 2; the card named under is seen in step 3, since in step 1 it is drawn as a back.
void turnUp(P& p) {
    p.frame("A closed card turns face up", 3, kPages);
    const float w = 112, h = P::cardHeight(w);
    const CardValue open{1, 10}, under{3, 13};

    // 1: the open card lies on the closed card.
    const float x1 = 132, y1 = 118;
    p.badge("1", x1 - 20, y1 - 14, 18, P::kGold, Color::rgb(40, 30, 10), 22);
    stack(p, open, x1, y1, w);
    p.text("open card on a closed card", x1 + w / 2, y1 + h * (1 + kPeek) + 14, 20, P::kMuted, Align::Center,
           ArtFont::SansBold);

    // 2: it is played to the trick.
    const float x2 = 430, y2 = 96;
    p.badge("2", x2 - 20, y2 - 14, 18, P::kGold, Color::rgb(40, 30, 10), 22);
    p.panel(x2 - 24, y2 - 6, w + 48, h + 60, Color(0, 0, 0, 0.22f));
    p.card(open, x2, y2 + 6, w);
    p.text("played", x2 + w / 2, y2 + h + 14, 22, P::kMuted, Align::Center, ArtFont::SansBold);
    p.curvedArrow(x1 + w + 14, y1 + h * 0.7f, 330, 100, x2 - 30, y2 + h * 0.4f, P::kGold, 5);

    // 3: the closed card has turned face up and may now be played.
    const float x3 = 770, y3 = y1;
    // y3 equals y1, so the turned card appears at the height where its back lay in step 1.
    p.badge("3", x3 - 20, y3 - 14, 18, P::kGold, Color::rgb(40, 30, 10), 22);
    p.glow(x3, y3, w, P::kGood);
    p.card(under, x3, y3, w);
    p.arrow(x2 + w + 40, y3 + h * 0.5f, x3 - 28, y3 + h * 0.5f, P::kGold, 5);
    p.text("turned face up", x3 + w / 2, y3 + h + 14, 22, P::kGood, Align::Center, ArtFont::SansBold);

    p.notes({{"A closed card turns face up as soon as the open card lying on it has been played. From then on you "
              "may play it like any other face-up card.",
              23, P::kInk},
             {"While a closed card is face down it cannot be played, and it never counts when you must follow suit.",
              20, P::kMuted}},
            40, 540, 920);
}

// Marks the cards that may answer the card led, which is of suite 3. Four qualify: 8 and A in the
// hand, the open 10 and the turned-up 9. The legal flags, the tests for suite 3 and the tick
// positions are written separately, so a change to the led card or to a slot has to be carried
// through them.
void followSuit(P& p) {
    p.frame("Follow suit", 4, kPages);
    // The card led.
    const CardValue led{3, 11};
    const float ledW = 104, ledX = 88, ledY = 128;
    p.text("Card led", ledX + ledW / 2, 94, 24, P::kGold, Align::Center, ArtFont::SansBold);
    p.card(led, ledX, ledY, ledW);
    p.paragraph("The card led sets the suit of the trick.", 40, ledY + P::cardHeight(ledW) + 20, 210, 20, P::kMuted,
                Align::Center);

    // Your cards: the ones of the suit led are the ones you may play.
    const float w = 72, step = 86, left = 404, handY = 96, tableY = 232;
    struct Slot {
        CardValue value;
        bool legal;
    };
    const std::array<Slot, 5> hand = {Slot{{1, 9}, false}, Slot{{3, 8}, true}, Slot{{4, 13}, false},
                                      Slot{{2, 14}, false}, Slot{{3, 14}, true}};
    rowLabel(p, "Hand", left - 20, handY + P::cardHeight(w) / 2);
    for (int i = 0; i < 5; ++i) {
        const Slot& s = hand[static_cast<std::size_t>(i)];
        const float x = left + i * step;
        if (s.legal) p.glow(x, handY, w, P::kGood);
        p.card(s.value, x, handY, w);
        if (!s.legal) p.dim(x, handY, w);
    }
    // A stack takes up 1.24 card heights and half of that is 0.62, so the label sits level with
    // the stack's middle. The factor has to change with kPeek.
    rowLabel(p, "Table", left - 20, tableY + P::cardHeight(w) * 0.62f);
    const float openY = tableY + P::cardHeight(w) * kPeek;
    // Slot 1 has lost its open card, so its closed card lies face up.
    for (int i = 0; i < 5; ++i) {
        const float x = left + i * step;
        // The empty CardValue in open keeps the other cards at their slot numbers. This branch
        // skips the rest of the loop body, so the placeholder is not drawn.
        if (i == 1) {
            p.glow(x, tableY, w, P::kGood);
            p.card({3, 9}, x, tableY, w);
            continue;
        }
        const std::array<CardValue, 5> open = {CardValue{3, 10}, CardValue{}, CardValue{1, 12}, CardValue{4, 8},
                                               CardValue{2, 10}};
        const CardValue v = open[static_cast<std::size_t>(i)];
        // Order matters: the back is dimmed before the open card is drawn, so this shade stays off
        // the open card, which then gets its own glow or dim.
        p.back(x, tableY, w);
        p.dim(x, tableY, w);  // face down: never counts
        if (v.suite == 3) p.glow(x, openY, w, P::kGood);
        p.card(v, x, openY, w);
        if (v.suite != 3) p.dim(x, openY, w);
    }
    // The marks: a tick under each card that may be played.
    const float tickHand = handY + P::cardHeight(w) + 16, tickTable = openY + P::cardHeight(w) + 16;
    // Hand ticks belong to slots 1 and 4, table ticks to slots 0 and 1. Table slot 1 has its card
    // higher up than the open cards beside it, yet its tick uses the same height, which keeps the
    // marks in one line.
    p.check(left + 1 * step + w / 2, tickHand, 26, P::kGood);
    p.check(left + 4 * step + w / 2, tickHand, 26, P::kGood);
    p.check(left + 0 * step + w / 2, tickTable, 26, P::kGood);
    p.check(left + 1 * step + w / 2, tickTable, 26, P::kGood);
    p.arrow(ledX + ledW + 20, ledY + 70, left - 100, handY + 80, P::kGold, 5);

    p.notes({{"Follow the suit led when you can, with any face-up card of that suit: from the hand, the open row, "
              "or a closed card that has turned face up.",
              22, P::kInk},
             {"Only when you have none may you play any other face-up card. Face-down cards never count.", 20,
              P::kMuted}},
            40, 544, 920);
}

// One example trick: leader's card, follower's card, who wins and why. All
// three examples are played with the same trump suit.
void trickExample(P& p, float x, const std::string& caption, CardValue lead, CardValue follow, bool leaderWins) {
    // Used for the trump tile alone: the winner is not worked out here but comes in as leaderWins,
    // so the caller must pass a result that fits the two cards and trump suite 4.
    constexpr int kTrump = 4;
    const float w = 96, h = P::cardHeight(w), y = 132;
    p.panel(x, 88, 296, 396, Color(0, 0, 0, 0.2f));
    // Across the 296 wide panel this gives a margin of 30, a card of 96, a space of 44, a card of
    // 96 and a margin of 30.
    const float lx = x + 30, fx = x + 170;
    p.text("leads", lx + w / 2, 98, 20, P::kMuted, Align::Center, ArtFont::SansBold);
    p.text("follows", fx + w / 2, 98, 20, P::kMuted, Align::Center, ArtFont::SansBold);
    // The glow and the dim go by position: when the follower wins, the glow lands at x + 170 and
    // the leader's card at x + 30 is shaded.
    const float winX = leaderWins ? lx : fx, loseX = leaderWins ? fx : lx;
    p.glow(winX, y, w, P::kGold);
    p.card(lead, lx, y, w);
    p.card(follow, fx, y, w);
    p.dim(loseX, y, w);
    p.pill("wins", winX + w / 2, y + h + 24, 20, P::kGold, Color::rgb(40, 30, 10));
    const float trumpY = y + h + 74;
    p.text("trump", x + 132, trumpY - p.lineHeight(18, ArtFont::SansBold) / 2, 18, P::kMuted, Align::Right,
           ArtFont::SansBold);
    p.suitTile(kTrump, x + 162, trumpY, 36);
    p.paragraph(caption, x + 14, y + h + 112, 268, 21, P::kInk, Align::Center, ArtFont::SansBold);
}

// Covers three cases with suite 4 as trump: K beats 10 in the same suit, a trump 8 beats an ace,
// and a 9 that was led holds against an ace of another plain suit. The panels are 296 wide and
// start 326 apart, which leaves gaps of 30.
void winTrick(P& p) {
    p.frame("Who wins a trick", 5, kPages);
    trickExample(p, 26, "Same suit: the higher card wins.", {1, 10}, {1, 13}, false);
    trickExample(p, 352, "A trump beats every card of another suit.", {2, 14}, {4, 8}, false);
    trickExample(p, 678, "Different suits, neither a trump: the leader wins.", {3, 9}, {1, 14}, true);
    p.paragraph("The winner of a trick leads the next one. 15 tricks make a game.", 40, 500, 920, 22, P::kMuted,
                Align::Center);
}

// Shows the two ways trump is set, side by side in panels centred on x = 257 and x = 743. Both
// halves share the card width, the step and the tile height, so changing w, step or tileY moves
// both.
void trump(P& p) {
    p.frame("Trump", 6, kPages);
    // Left: the caller picks a suit from the hand.
    p.panel(26, 88, 462, 366, Color(0, 0, 0, 0.2f));
    p.text("The trump caller picks", 257, 98, 24, P::kGold, Align::Center, ArtFont::SansBold);
    // Five cards span 4 × 80 + 66 = 386, so centring them on 257 puts the first card at 257 - 193
    // = 64.
    const float w = 66, step = 80, hx = 257 - (4 * step + w) / 2, hy = 140;
    const std::array<CardValue, 5> hand = {CardValue{3, 14}, CardValue{3, 13}, CardValue{1, 8}, CardValue{3, 10},
                                           CardValue{2, 9}};
    for (int i = 0; i < 5; ++i) p.card(hand[static_cast<std::size_t>(i)], hx + i * step, hy, w);
    p.text("looks at the hand...", 257, hy + P::cardHeight(w) + 12, 20, P::kMuted, Align::Center);
    const float tileY = 326, tile = 60;
    for (int s = 1; s <= 4; ++s) {
        // 2.5 is the mean of suites 1 to 4, so the tiles sit evenly about the centre, at 131, 215,
        // 299 and 383.
        const float cx = 257 + (s - 2.5f) * 84;
        // Suite 3 fits the hand above, which holds three of its cards: A, K and 10. The rounded
        // square is drawn before the tile and reaches 7 further on each side, so it shows as a
        // border.
        if (s == 3)
            p.canvas().fillRoundedRect(cx - tile / 2 - 7, tileY - tile / 2 - 7, tile + 14, tile + 14, 16,
                                       art::withAlpha(P::kGood, 0.85f));
        p.suitTile(s, cx, tileY, tile);
    }
    p.text("...and taps a suit", 257, tileY + 44, 20, P::kMuted, Align::Center);
    p.paragraph("After the deal the caller chooses the trump suit from the hand.", 46, 402, 422, 19, P::kInk,
                Align::Center);

    // Right: no suit chosen, two open cards decide.
    p.panel(512, 88, 462, 366, Color(0, 0, 0, 0.2f));
    p.text("Or it is found automatically", 743, 98, 24, P::kGold, Align::Center, ArtFont::SansBold);
    p.text("two of the caller's open cards turn over", 743, 136, 19, P::kMuted, Align::Center);
    const float ox = 743 - (4 * step + w) / 2, oy = 166;
    // Card b decides: its rank 12 beats 9, so the tile below shows suite 4 and the caption names Q
    // and 9. These are written out separately and must agree.
    const CardValue a{2, 9}, b{4, 12};
    for (int i = 0; i < 5; ++i) {
        const float x = ox + i * step;
        if (i == 1) {
            p.glow(x, oy, w, P::kMuted);
            p.card(a, x, oy, w);
        } else if (i == 3) {
            p.glow(x, oy, w, P::kGold);
            p.card(b, x, oy, w);
        } else {
            p.back(x, oy, w);
        }
    }
    // Centre of the fourth card, 550 + 240 + 33 = 823, so that the arrow, tile and label hang
    // straight below the deciding card.
    const float bx = ox + 3 * step + w / 2;
    p.arrow(bx, oy + P::cardHeight(w) + 10, bx, tileY - tile / 2 - 8, P::kGold, 5);
    p.suitTile(4, bx, tileY, tile);
    p.text("trump", bx, tileY + 38, 20, P::kGold, Align::Center, ArtFont::SansBold);
    p.text("Q is higher than 9", bx - 60, tileY - 14, 22, P::kInk, Align::Right, ArtFont::SansBold);
    p.paragraph("With no suit chosen, the suit of the higher of the two cards is trump.", 532, 402, 422, 19, P::kInk,
                Align::Center);

    p.paragraph("The first game after the menu draws the trump caller at random; after that the players take turns. "
                "The caller leads the first trick.",
                40, 470, 920, 20, P::kMuted, Align::Center);
}

// A won trick: two cards, one across the other.
void trickIcon(P& p, float x, float y) {
    // The second back is shifted right by 10 and lies on top, so the icon spans 44 from x.
    // targets() relies on that width when it centres a tick at x + 22.
    p.back(x, y + 4, 34);
    p.back(x + 10, y, 34);
}

// Shows a game in progress: 5 + 3 = 8 tricks have been taken and 7 remain, exactly the 3 and 4
// that the two players still need. The rows start at 104 and 250, one row height plus 16 apart.
void targets(P& p) {
    p.frame("Targets: 8 and 7", 7, kPages);
    const float top = 104, rowH = 130;
    struct Row {
        const char* who;
        int target;
        int won;
    };
    const std::array<Row, 2> rowsOf = {Row{"Trump caller", 8, 5}, Row{"Other player", 7, 3}};
    for (std::size_t r = 0; r < rowsOf.size(); ++r) {
        const float y = top + r * (rowH + 16);
        p.panel(30, y, 940, rowH, Color(0, 0, 0, 0.2f));
        p.text(rowsOf[r].who, 54, y + 16, 26, P::kInk, Align::Left, ArtFont::SansBold);
        p.badge(std::to_string(rowsOf[r].target), 110, y + 84, 30, P::kGold, Color::rgb(40, 30, 10), 34);
        p.text("tricks", 152, y + 70, 22, P::kMuted);
        // One place per trick of the target: places below won get an icon and a tick, the rest an
        // outline. The loop stops at the target, so tricks beyond it would show in the pill but
        // not as icons.
        for (int i = 0; i < rowsOf[r].target; ++i) {
            const float x = 270 + i * 62;
            if (i < rowsOf[r].won) {
                trickIcon(p, x, y + 32);
                p.check(x + 22, y + 108, 20, P::kGood);
            } else {
                // Still to take.
                p.canvas().strokeRoundedRect(x + 4, y + 32, 40, 54, 5, 2, Color(1, 1, 1, 0.3f));
            }
        }
        // Builds "Tricks Won 5/8" for the first row, the same text the note below quotes, so new
        // numbers in rowsOf need that note changed too.
        const std::string line = "Tricks Won " + std::to_string(rowsOf[r].won) + "/" + std::to_string(rowsOf[r].target);
        p.pill(line, 860, y + 72, 20, Color(0, 0, 0, 0.55f), P::kInk, ArtFont::Sans);
    }
    p.notes({{"A game has 15 tricks. The trump caller must take 8 of them, the other player 7.", 23, P::kInk},
             {"8 + 7 = 15: whenever one player takes more than the target, the other falls short. The table shows "
              "each player's tricks won and target, as in \"Tricks Won 5/8\".",
              20, P::kMuted}},
            40, 540, 920);
}

// Explains the score on the left and the coins on the right. The example game has 10 + 5 = 15
// tricks, giving 10 - 8 = +2 and 5 - 7 = -2; the results cancel because the targets also add up to
// 15.
void score(P& p) {
    p.frame("Score and coins", 8, kPages);
    // Left: the score of a game.
    p.panel(26, 88, 470, 452, Color(0, 0, 0, 0.2f));
    p.text("Score", 261, 98, 28, P::kGold, Align::Center, ArtFont::SansBold);
    p.pill("tricks won \u2212 target", 261, 160, 24, Color(1, 1, 1, 0.12f), P::kInk);
    const float ex = 56;
    p.text("Trump caller:", ex, 204, 22, P::kMuted, Align::Left, ArtFont::SansBold);
    p.text("10 \u2212 8 =", ex + 232, 204, 22, P::kInk, Align::Left, ArtFont::SansBold);
    // The result is set in size 28 against 22 for the sum, so it starts 4 higher to look level
    // with the rest of the line.
    p.text("+2", ex + 354, 200, 28, P::kGood, Align::Left, ArtFont::SansBold);
    p.text("Other player:", ex, 244, 22, P::kMuted, Align::Left, ArtFont::SansBold);
    p.text("5 \u2212 7 =", ex + 232, 244, 22, P::kInk, Align::Left, ArtFont::SansBold);
    p.text("\u22122", ex + 354, 240, 28, P::kBad, Align::Left, ArtFont::SansBold);
    p.paragraph("The two scores always add up to 0. The higher score wins the game; both at 0 is a draw.", 48, 292,
                426, 20, P::kInk);
    // The returned height places the paragraph after this one, so the example moves along with the
    // end of this text.
    const float y = p.paragraph("Against the computer the score runs on: each game's result is added to the "
                                "score carried in from the game before.",
                                48, 376, 426, 20, P::kMuted);
    p.paragraph("Carried in +1, then 9 \u2212 8 = +1: the score is now +2.", 48, y + 10, 426, 20, P::kGold, Align::Left,
                ArtFont::SansBold);

    // Right: the coins.
    p.panel(510, 88, 464, 452, Color(0, 0, 0, 0.2f));
    p.text("Coins", 742, 98, 28, P::kGold, Align::Center, ArtFont::SansBold);
    // The coins climb by 9 and alternate between two columns 10 apart: (576, 176), (586, 167),
    // (576, 158), (586, 149). Drawing upwards lets a coin overlap the one beneath it.
    for (int i = 0; i < 4; ++i) p.coin(576 + (i % 2) * 10.0f, 176 - i * 9.0f, 24);
    p.paragraph("Each game costs its bet: 500 coins, unless you choose another bet.", 620, 146, 334, 20, P::kInk);
    struct Outcome {
        const char* what;
        const char* pays;
        Color color;
    };
    // The amounts are what is paid out for a bet of 500, not the net gain: a win pays 1,000, of
    // which 500 was the stake, and a draw returns the 500.
    const std::array<Outcome, 3> outcomes = {Outcome{"Win", "twice the bet: +1,000", P::kGood},
                                             Outcome{"Draw", "the bet back: +500", P::kGold},
                                             Outcome{"Loss", "the bet is lost", P::kBad}};
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const float y = 250 + i * 76;
        p.canvas().fillRoundedRect(534, y, 416, 62, 14, Color(0, 0, 0, 0.25f));
        p.canvas().fillRoundedRect(534, y, 10, 62, 5, outcomes[i].color);
        p.text(outcomes[i].what, 562, y + 15, 26, outcomes[i].color, Align::Left, ArtFont::SansBold);
        p.text(outcomes[i].pays, 670, y + 18, 22, P::kInk);
    }
    p.paragraph("with a bet of 500", 534, 486, 416, 18, P::kMuted, Align::Center);
}

// Follows two games on the left and states the rule on the right. Game 1 gives 6 - 8 = -2, game 2
// gives 10 - 7 = +3, and -2 + 3 leaves a total of +1. The target goes from 8 to 7 because the
// players take turns as trump caller.
void runningScore(P& p) {
    p.frame("The running score", 9, kPages);
    // Left: a short session, game by game.
    p.panel(26, 88, 470, 452, Color(0, 0, 0, 0.2f));
    p.text("Game by game", 261, 98, 28, P::kGold, Align::Center, ArtFont::SansBold);
    struct Game {
        const char* number;
        const char* tricks;
        const char* result;
        const char* total;
        Color color;
    };
    const std::array<Game, 2> games = {Game{"1", "6 of 8", "\u22122", "\u22122", P::kBad},
                                       Game{"2", "10 of 7", "+3", "+1", P::kGood}};
    const std::array<float, 4> columns = {70, 180, 320, 430};
    const std::array<const char*, 4> headings = {"Game", "Tricks", "Game", "Total"};
    for (std::size_t c = 0; c < columns.size(); ++c)
        p.text(headings[c], columns[c], 150, 20, P::kMuted, Align::Center, ArtFont::SansBold);
    for (std::size_t i = 0; i < games.size(); ++i) {
        const float y = 184 + i * 58;
        p.canvas().fillRoundedRect(44, y, 434, 48, 10, Color(0, 0, 0, 0.25f));
        const std::array<const char*, 4> cells = {games[i].number, games[i].tricks, games[i].result, games[i].total};
        // The last two columns, the game's result and the running total, share the row's one
        // colour, so both numbers in a row need the same sign for the colour to fit.
        for (std::size_t c = 0; c < cells.size(); ++c)
            p.text(cells[c], columns[c], y + 11, 22, c >= 2 ? games[i].color : P::kInk, Align::Center,
                   c == 3 ? ArtFont::SansBold : ArtFont::Sans);
    }
    const float y = p.paragraph("Before game 2 the table said what the \u22122 meant:", 48, 312, 426, 20, P::kMuted);
    // The quoted numbers follow from being 2 behind with a target of 7: 10 tricks give +3 and a
    // total of +1, which wins; 9 tricks give +2 and a total of 0, which returns the bet.
    p.paragraph("\"You start 2 behind: take 10 tricks to win the bet, 9 to get it back\"", 48, y + 8, 426, 21,
                P::kGold, Align::Left, ArtFont::SansBold);
    p.paragraph("The score card shows each game's own result beside the total.", 48, 470, 426, 20, P::kInk);

    // Right: the rule and the way out.
    p.panel(510, 88, 464, 452, Color(0, 0, 0, 0.2f));
    p.text("Carried over", 742, 98, 28, P::kGold, Align::Center, ArtFont::SansBold);
    // r carries the end of one paragraph to the start of the next, with 12 between them. The pill
    // sets no new r, so the closing paragraph starts at r + 60 to clear the pill placed at r + 34.
    float r = p.paragraph("Against the computer the score never starts again at 0: it runs on from one game to the next.",
                          534, 148, 416, 20, P::kInk);
    r = p.paragraph("The bet goes to whoever is ahead once this game's tricks are added: behind, you need more than "
                    "your target; ahead, fewer.",
                    534, r + 12, 416, 20, P::kInk);
    r = p.paragraph("Far behind, no number of tricks can win; the table says so before the first card.", 534, r + 12,
                    416, 20, P::kMuted);
    p.pill("New Session", 742, r + 34, 22, Color(0.16f, 0.3f, 0.52f, 1), P::kInk, ArtFont::SansBold);
    p.paragraph("on the score card puts the running score back to 0; coins, quests and trophies stay.", 534, r + 60,
                416, 20, P::kInk, Align::Center);
}

}  // namespace

// index counts from 0, and a number without a case draws nothing, not even a frame. A new slide
// needs a case here, a page number in its own frame() call and a kCount that matches.
void HowToPlaySlides::draw(int index, SlidePainter& p) {
    switch (index) {
        case 0: deal(p); break;
        case 1: rows(p); break;
        case 2: turnUp(p); break;
        case 3: followSuit(p); break;
        case 4: winTrick(p); break;
        case 5: trump(p); break;
        case 6: targets(p); break;
        case 7: score(p); break;
        case 8: runningScore(p); break;
        default: break;
    }
}

}  // namespace vantor::slides
