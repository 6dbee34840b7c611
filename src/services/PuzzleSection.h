#pragma once

#include "rules/NumbersGame.h"
#include "rules/NumbersState.h"
#include "services/ProfileSection.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>

namespace Korvane::Orlath::Profile::Sections
{
    // The puzzle in progress: its state, its undo records (oldest first) and the highest level
    // made in it. Saved states are checked when read, so a game that cannot be continued is
    // never handed on: a state whose grid does not match its size or holds cells the rules do
    // not know is dropped, and so is an undo record with an unknown action, a broken state, or
    // a board of another size than the saved game's.
    class PuzzleSection final : public ProfileSection
    {
    public:
        using Record = Korvane::Puzzles::Numbers::NumbersGame::Record;
        using UndoRecords = std::list<Record>;

        static constexpr const char* Name = "PuzzleSection";

        PuzzleSection();

        std::shared_ptr<const Korvane::Puzzles::Numbers::NumbersState> State;
        std::optional<UndoRecords> History;
        std::int32_t LastMaxCreatedId = 0;

        SectionJson Write() const override;
        void Read(SectionReader& reader) override;
        // The compact text is made of each state's text, built once per state and shared by
        // the copies of this section.
        std::string Text(int indent) const override;

        // A state as the file holds it; nothing (and why) when it cannot be continued.
        static std::shared_ptr<const Korvane::Puzzles::Numbers::NumbersState> ReadState(const SectionJson& value,
                                                                                        std::string& why);
        static SectionJson WriteState(const Korvane::Puzzles::Numbers::NumbersState& state);

    private:
        class StateTexts;
        std::shared_ptr<StateTexts> _texts;
    };
}
