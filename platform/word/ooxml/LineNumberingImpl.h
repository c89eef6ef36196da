// A section's line numbering (w:lnNumType). It is active when the element
// is there with a count of at least 1. While it is inactive, the setters
// change pending values kept in memory for the section, and setting Active
// writes them: callers set the restart mode, start, distance and count
// before switching numbering on. StartingNumber is w:start + 1.
#pragma once

#include "SectionsImpl.h"

#include <map>

namespace word::ooxml {

struct LineNumberingValues {
  int restartMode = 2;  // 0 continuous, 1 new section, 2 new page
  int startingNumber = 1;
  float distance = 0;   // points; 0 is automatic
  int countBy = 1;
  bool operator==(const LineNumberingValues&) const = default;
};

// Pending values by section key (sections::Key).
using PendingLineNumbering = std::map<const void*, LineNumberingValues>;
// Drops the pending values of sections that no longer exist.
void PurgePendingLineNumbering(PendingLineNumbering& pending, StoryIndex& ix);

class LineNumberingImpl : public word::LineNumbering {
public:
  explicit LineNumberingImpl(SectionRef ref) : FRef(std::move(ref)) {}
  int Active() override;
  void SetActive(int on) override;
  int CountBy() override;
  void SetCountBy(int value) override;
  int StartingNumber() override;
  void SetStartingNumber(int value) override;
  float DistanceFromText() override;
  void SetDistanceFromText(float points) override;
  int RestartMode() override;
  void SetRestartMode(int value) override;

private:
  bool IsActive();
  LineNumberingValues Values();
  void Change(const std::function<void(LineNumberingValues&)>& change);
  const void* Key();
  SectionRef FRef;
};

}  // namespace word::ooxml
