/*
 * Checks a recorded game by playing it again on a rules::TableState and comparing what the record
 * says with what the table does. Events go one by one through feed, which hands them to a handler
 * for their kind; checkFile does this for a whole file of JSON lines. The order is fixed: start,
 * the full deal, trump, then plays with a trick line after each completed trick, and the end. The
 * deal builds the table that the later handlers share, while a reveal or a finished trick is held
 * until the line that must match it arrives. The first mismatch stops the replay for good.
 */
#include "match/GameReplay.h"

#include "rules/CardNumbers.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <fstream>
#include <string>

namespace vantor {

namespace {

// Throws on a wrong shape instead of returning a problem; feed catches it, so handlers can use the
// result unchecked. Whether suite and rank are in range is not tested here.
CardValue cardOf(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 2) throw std::invalid_argument("a card is not [suite, rank]");
    return {value[0].get<int>(), value[1].get<int>()};
}

std::string text(CardValue c) { return "(" + std::to_string(c.suite) + ", " + std::to_string(c.rank) + ")"; }

}  // namespace

// Keeps only the first reason, since later ones would merely follow from it. The constant false
// lets a handler report and leave in one statement.
bool GameReplay::fail(const std::string& why) {
    if (problem_.empty()) problem_ = why;
    return false;
}

// Returns true while the record still agrees with the table. After a failure every further event
// is refused without being looked at, so a handler may fail halfway and leave its state partly
// changed.
bool GameReplay::feed(const nlohmann::json& event) {
    if (!problem_.empty()) return false;
    try {
        const std::string kind = event.at("event").get<std::string>();
        if (ended_) return fail("an event after the end");
        if (kind == "start") {
            if (started_) return fail("a second start");
            started_ = true;
            caller_ = event.at("trumpCaller").get<int>();
            carried_ = event.at("carriedScore").get<int>();
            if (caller_ != 1 && caller_ != 2) return fail("trump caller " + std::to_string(caller_));
            return true;
        }
        if (!started_) return fail("a " + kind + " before the start");
        if (kind == "deal") return deal(event);
        // The table exists only once the last card of the deal is in, so the handlers below can
        // use table_ without testing it.
        if (!table_) return fail("a " + kind + " before the deal is complete");
        if (kind == "trump") return trump(event);
        // A reveal line comes before the play that turns the card. It can't be judged yet, so it
        // is kept until play knows which card the table turned.
        if (kind == "reveal") {
            if (reveal_) return fail("two reveals before a play");
            reveal_ = std::make_pair(event.at("cardNumber").get<int>(), cardOf(event.at("card")));
            return true;
        }
        if (kind == "play") return play(event);
        if (kind == "trick") return trick(event);
        if (kind == "end") return end(event);
        return fail("an unknown event '" + kind + "'");
    } catch (const std::exception& e) {
        // Absent keys, wrong JSON types and exceptions from the table all end here as an ordinary
        // problem, so a malformed line can't break off the caller.
        return fail(std::string("an event the table can't take: ") + e.what());
    }
}

bool GameReplay::deal(const nlohmann::json& event) {
    if (dealt_ >= rules::kDeckSize) return fail("a 31st card dealt");
    const rules::DealtSlot expected = rules::dealtSlot(caller_, dealt_);
    const int player = event.at("player").get<int>();
    const std::string row = event.at("row").get<std::string>();
    const int place = event.at("slot").get<int>();
    // The expected place follows from the trump caller and the number of cards dealt so far, so
    // each card must come in exact dealing order. The message counts from one: with dealt_ at 0 it
    // speaks of card 1.
    if (player != expected.player || row != rules::rowName(rules::rowOf(expected.cardNumber)) ||
        place != rules::placeInRow(expected.cardNumber))
        return fail("card " + std::to_string(dealt_ + 1) + " of the deal went to player " + std::to_string(player) +
                    " " + row + " " + std::to_string(place) + ", not where the dealing order puts it");
    // Cards are stored by their position in the deal, not by seat; TableState::dealt gets them in
    // that order together with the caller.
    deck_[static_cast<std::size_t>(dealt_++)] = cardOf(event.at("card"));
    if (dealt_ == rules::kDeckSize) {
        table_ = rules::TableState::dealt(deck_, caller_, carried_);
        table_->openTrumpChoice();
    }
    return true;
}

bool GameReplay::trump(const nlohmann::json& event) {
    const int suite = event.at("suite").get<int>();
    if (!event.at("automatic").get<bool>()) {
        table_->chooseTrump(caller_, suite);
    } else {
        // Suite 0 asks for the automatic choice. The recorded suit is given to the table only by
        // settleAutomaticTrump, after the two shown cards have confirmed it.
        table_->chooseTrump(caller_, 0);
        // The two shown cards are two of the caller's first four open cards,
        // and the higher one's suit is trump (either suit on equal ranks).
        const nlohmann::json& shown = event.at("revealed");
        if (shown.size() != 2) return fail("an automatic trump without its two cards");
        const CardValue a = cardOf(shown[0]);
        const CardValue b = cardOf(shown[1]);
        for (CardValue c : {a, b}) {
            const int n = table_->cardNumberOf(caller_, c);
            if (!rules::isOpenCard(n) || rules::placeInRow(n) > 3)
                return fail("the automatic trump shows " + text(c) + ", not one of the first four open cards");
        }
        // With [1, 9] and [3, 12] shown, only suit 3 fits. With [1, 9] and [3, 9], both 1 and 3
        // pass, because the ranks don't decide.
        const bool fits = a.rank > b.rank   ? suite == a.suite
                          : b.rank > a.rank ? suite == b.suite
                                            : suite == a.suite || suite == b.suite;
        if (!fits) return fail("the automatic trump " + std::to_string(suite) + " is not the higher card's suit");
        table_->settleAutomaticTrump(suite);
    }
    table_->beginPlay();
    return true;
}

// Legality and the card's identity are checked before the move is made, so a wrong line is
// reported with the table still as it was before the play.
bool GameReplay::play(const nlohmann::json& event) {
    if (trickDue_) return fail("a play before the trick line of the last trick");
    const int player = event.at("player").get<int>();
    const int n = event.at("cardNumber").get<int>();
    const CardValue card = cardOf(event.at("card"));
    if (const rules::Refusal r = table_->checkPlay(player, n); r != rules::Refusal::None)
        return fail("player " + std::to_string(player) + " plays card " + std::to_string(n) + ": " + rules::describe(r));
    if (table_->slot(player, n).card != card)
        return fail("card " + std::to_string(n) + " of player " + std::to_string(player) + " is " +
                    text(table_->slot(player, n).card) + ", the record says " + text(card));
    const rules::PlayOutcome out = table_->play(player, n);
    const std::optional<std::pair<int, CardValue>> said = reveal_;
    // Cleared with every play, so a reveal counts for one play only; left standing, it would make
    // the next reveal line fail as a second one.
    reveal_.reset();
    // Both directions count: a card turned without a line, and a line without a card turned. Past
    // this check, a held reveal means that out.revealedNumber names a turned card.
    if (out.revealedClosed != said.has_value()) return fail("a closed card turned without its reveal line, or the other way");
    if (said && (said->first != out.revealedNumber || said->second != table_->slot(player, out.revealedNumber).card))
        return fail("the reveal line names card " + std::to_string(said->first) + " " + text(said->second) +
                    ", the table turns card " + std::to_string(out.revealedNumber));
    // From here play and end are refused until the trick line has confirmed this outcome.
    if (out.trickComplete) trickDue_ = out;
    return true;
}

bool GameReplay::trick(const nlohmann::json& event) {
    if (!trickDue_) return fail("a trick line before both cards of the trick");
    const int winner = event.at("winner").get<int>();
    const int one = event.at("playerOneTricks").get<int>();
    const int two = event.at("playerTwoTricks").get<int>();
    if (winner != trickDue_->trickWinner)
        return fail("trick " + std::to_string(table_->tricksPlayed()) + " went to player " +
                    std::to_string(trickDue_->trickWinner) + ", the record says " + std::to_string(winner));
    // The table counted the trick when its second card was played, so the line must carry the new
    // counts: at 3-2, a trick won by player 1 needs 4-2.
    if (one != table_->tricksWon(1) || two != table_->tricksWon(2))
        return fail("after trick " + std::to_string(table_->tricksPlayed()) + " the counts are " +
                    std::to_string(table_->tricksWon(1)) + "-" + std::to_string(table_->tricksWon(2)) +
                    ", the record says " + std::to_string(one) + "-" + std::to_string(two));
    trickDue_.reset();
    return true;
}

// Compares the winner and both scores with the table's own result. Coins are not compared, as the
// table is given only the carried score.
bool GameReplay::end(const nlohmann::json& event) {
    if (trickDue_) return fail("the end before the last trick line");
    if (table_->phase() != rules::TablePhase::Over) return fail("the end before the fifteenth trick");
    const rules::RoundResult r = table_->result();
    const int result = event.at("result").get<int>();
    const int one = event.at("playerOneScore").get<int>();
    const int two = event.at("playerTwoScore").get<int>();
    if (result != r.winner || one != r.playerOneScore || two != r.playerTwoScore)
        return fail("the end says " + std::to_string(result) + " with " + std::to_string(one) + " and " +
                    std::to_string(two) + "; the table gives " + std::to_string(r.winner) + " with " +
                    std::to_string(r.playerOneScore) + " and " + std::to_string(r.playerTwoScore));
    ended_ = true;
    return true;
}

// Returns an empty string when the whole game agrees, otherwise the first problem with its line
// number, counted from one. A blank line is not valid JSON and so is a problem too.
std::string GameReplay::checkFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return "can't read " + file.string();
    GameReplay replay;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        nlohmann::json event;
        try {
            event = nlohmann::json::parse(line);
        } catch (const std::exception& e) {
            return "line " + std::to_string(number) + ": not JSON (" + e.what() + ")";
        }
        if (!replay.feed(event)) return "line " + std::to_string(number) + ": " + replay.problem();
    }
    // Catches a game broken off midway and an empty file, where no single line was wrong.
    if (!replay.ended()) return "the record stops before the end";
    return {};
}

}  // namespace vantor
