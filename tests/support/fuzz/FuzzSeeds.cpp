// Writes the seeds of the readers' fuzz targets: small valid files and
// messages as the engine itself writes them, one folder per target.
//   fuzz_seeds <folder>

#include "skat/engine/KartenverteilungDoc.h"
#include "skat/engine/LaufendesSpielDokument.h"
#include "skat/engine/Liste.h"
#include "skat/net/SkatNetworkMessage.h"
#include "tests/support/ChangeMode.h"
#include "tests/support/PlayedGame.h"
#include "tests/support/fuzz/FuzzSupport.h"
#include "vordix/Random.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

fs::path out;

// Each call makes the target's folder if it is not there yet and writes the file in binary, so the
// bytes land unchanged; a file of the same name is overwritten, and the temporary stream is
// flushed and closed at the end of the statement.
void put(const char* folder, const std::string& name, const std::string& text)
{
    fs::create_directories(out / folder);
    std::ofstream(out / folder / name, std::ios::binary) << text;
}

// A game in hearts from a seed: forehand 1, seat 0 declares with one jack,
// settled once all tricks lie on the pile.
SPIELKARTEN playedGame(std::uint32_t seed, int tricks, SPIELSTRUCT& record)
{
    // Hearts, seat 0 declaring and seat 1 in forehand; `tricks` decides how far the card play has
    // got.
    SPIELKARTEN cards = testsupport::playedGame(seed, GAME_HEARTS, SEAT_0, SEAT_1, tricks, record);
    record.SPITZEN = 1;
    // Only a game whose tricks all lie on the pile is settled; a game cut short keeps its record
    // unsettled, as a running game has it.
    if (tricks == STAPEL::MAX_TRICKS)
        record.settle(cards.pile);
    return cards;
}

void writeSheets()
{
    LISTE sheet;
    // One sheet grows through three files: empty, one settled game, then three rows with four
    // places.
    put("sheet", "empty.skt", fuzzsupport::documentText(sheet));
    SPIELSTRUCT record;
    SPIELKARTEN cards = playedGame(7, STAPEL::MAX_TRICKS, record);
    sheet.addGame(record, cards, false);
    put("sheet", "one-game.skt", fuzzsupport::documentText(sheet));
    SPIELSTRUCT passed;
    // A default record with no cards, so one row of the sheet is a game nobody played.
    sheet.addGame(passed, SPIELKARTEN(), false);
    // The record is reused: playedGame resets it before filling it again, so nothing of seed 7's
    // game carries over.
    cards = playedGame(11, 4, record);
    record.SPIELWERT = -60;
    record.ALSP_AUFGEGEBEN = true;
    record.KONTRA = true;
    record.KONTRA_WER = 1;
    sheet.addGame(record, cards, true);
    // Places and the network flag are set after the rows, so only the last file carries them.
    sheet.setPlaces(4);
    sheet.makeNetworkSheet();
    put("sheet", "three-rows-four-places.skt", fuzzsupport::documentText(sheet));
}

void writeRunningGames()
{
    LAUFENDES_SPIEL_DOKUMENT document;
    SavedRunningGame running;
    // Each call sets the document from `running` as it stands, and the changes pile up from file
    // to file, so the order of the steps below decides what each file holds.
    const auto text = [&] {
        document.setGame(running);
        return fuzzsupport::documentText(document);
    };
    put("running", "nothing.skt", text());
    // Zero tricks: freshly dealt, with no game type and no declarer yet, as in the bidding.
    running.cards = playedGame(3, 0, running.record);
    running.record.SPIELART.SPIEL_TYP = GAME_NONE;
    running.record.ALLEIN = SEAT_NONE;
    running.stateIndex = STATE_REIZEN;
    put("running", "bidding.skt", text());
    // A free game stopped in its bidding: the kind and the answers so far.
    running.keepsKind = true;
    running.modus.setForehand(SEAT_1);
    running.modus.setFreeGame(true);
    // Bids as seat and value, the last answer 0.
    running.progress.bids = {{SEAT_2, 18}, {SEAT_1, 18}, {SEAT_2, 20}, {SEAT_1, 0}};
    put("running", "free-game-bidding.skt", text());
    // The bids are cleared so that they stop at the free game's file.
    running.progress = GameProgress();
    running.cards = playedGame(5, 3, running.record);
    running.stateIndex = STATE_KARTE_AUSSPIELEN;
    // A comment with a non-ASCII letter, so the reader meets wide text.
    running.record.texts()[TEXT_KOMMENTAR] = L"Kommentar \u00e4";
    put("running", "card-play.skt", text());
    // An exercise in its card play: the stored game comes along.
    {
        LISTE exercises;
        SPIELSTRUCT stored;
        exercises.addGame(stored, playedGame(5, STAPEL::MAX_TRICKS, stored), false);
        running.modus.setExercise(exercises.rowAt(0));
        testsupport::changeMode(running.modus, [](SPIELMODUS::Settings& mode) { mode.deviationIndex = 2; });
        put("running", "exercise.skt", text());
        // Both are put back here so that the settlement file carries no exercise.
        running.keepsKind = false;
        running.modus = SPIELMODUS();
    }
    running.cards = playedGame(9, STAPEL::MAX_TRICKS, running.record);
    running.stateIndex = STATE_ABRECHNUNG;
    put("running", "settlement.skt", text());
}

void writeDeals()
{
    KARTENVERTEILUNG_DOC document;
    put("deal", "empty.krt", fuzzsupport::documentText(document));
    SPIELSTRUCT record;
    const SPIELKARTEN cards = playedGame(13, 0, record);
    document.setDeal(cards.dealAsDealt);
    document.setComment(L"Ein Blatt");
    put("deal", "dealt.krt", fuzzsupport::documentText(document));
}

void writeMessages()
{
    SKAT_NETWORKMESSAGE chat(CHAT_MESSAGE, L"peer-1");
    // "]]>" ends an XML CDATA section, so the writer must keep it from closing one; the ü adds a
    // non-ASCII letter.
    chat.setChatText(L"Gut Blatt ]]> \u00fc");
    chat.seat = 2;
    put("message", "chat.xml", streamToXml(chat));
    put("message", "hello.xml", streamToXml(SKAT_NETWORKMESSAGE(CLIENT_HELLO, L"peer-2")));

    REMOTE_PLAYER client(1);
    client.setHeldName(L"Gast");
    SKAT_NETWORKMESSAGE request(SETUP_REQUEST, L"peer-3");
    request.clientPlayer = PlayerDescription::of(client);
    put("message", "setup-request.xml", streamToXml(request));

    SKAT_NETWORKMESSAGE reply(SETUP_REPLY, L"host");
    reply.reply = 1;
    auto human = createPlayer(PLAYER_KIND_HUMAN, 0);
    auto computer = createPlayer(PLAYER_KIND_COMPUTER, 1);
    // One player for each of the three seats: human, computer and the guest described above.
    reply.seatPlayers = {PlayerDescription::of(*human), PlayerDescription::of(*computer),
                         PlayerDescription::of(client)};
    put("message", "setup-reply.xml", streamToXml(reply));

    SKAT_NETWORKMESSAGE notification(TABLE_NOTIFICATION, L"host");
    notification.event = SCORE_SHEET_CHANGED;
    notification.stateIndex = STATE_KARTE_AUSSPIELEN;
    notification.cards = playedGame(17, 2, notification.record);
    // The notification carries a sheet that holds the very game it sends.
    notification.sheet().addGame(notification.record, notification.cards, false);
    put("message", "notification-with-sheet.xml", streamToXml(notification));

    SKAT_NETWORKMESSAGE action(PLAYER_ACTION_REQUEST, L"host");
    action.action = REQUEST_PLAY_CARD;
    action.seat = 1;
    action.cards = playedGame(19, 5, action.record);
    action.stateIndex = STATE_KARTE_AUSSPIELEN;
    put("message", "action-request.xml", streamToXml(action));
    SKAT_NETWORKMESSAGE answer(PLAYER_ACTION_REPLY, L"peer-1");
    answer.action = REQUEST_DISCARD;
    answer.seat = 2;
    answer.answer = 1;
    answer.skat = SKAT(cardByBit(0)->id(), cardByBit(9)->id());
    answer.spielart.SPIEL_TYP = GAME_GRAND;
    put("message", "action-reply.xml", streamToXml(answer));
}

void writeXmlAndNumbers()
{
    // A sender name of non-ASCII letters, one of them beyond the 16-bit range, so UTF-16 needs a
    // surrogate pair for it and UTF-8 four bytes.
    SKAT_NETWORKMESSAGE chat(CHAT_MESSAGE, L"\u00e4\u20ac\U0001F0A1");
    // The five characters XML must escape.
    chat.setChatText(L"<&>\"'");
    put("xml", "message.xml", streamToXml(chat));
    SavedRunningGame game;
    game.cards = playedGame(23, 2, game.record);
    game.stateIndex = STATE_KARTE_AUSSPIELEN;
    LAUFENDES_SPIEL_DOKUMENT running;
    running.setGame(game);
    put("xml", "document.xml", fuzzsupport::documentText(running));
    // Edge cases for the number reader: the int limits, a value only unsigned fits, a blank and a
    // sign followed by a second number, minus zero and trailing letters; they are written to the
    // files n0 to n6.
    const char* numbers[] = {"0", "-2147483648", "2147483647", "4294967295", " +17 18", "-0", "12x"};
    int n = 0;
    for (const char* number : numbers)
        put("number", "n" + std::to_string(n++), number);
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the output folder; anything else exits with status 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    out = argv[1];
    fuzzsupport::quietMessages();
    writeSheets();
    writeRunningGames();
    writeDeals();
    writeMessages();
    writeXmlAndNumbers();
    return 0;
}
