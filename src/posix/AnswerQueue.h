// The answer queue behind the program's test seams (message boxes, file dialogs, external
// programs): while a seam is enabled nothing real happens; each call is recorded and takes the
// next prepared answer, or the seam's default when none is waiting. Thread-safe, because some
// calls come from worker threads (the close procedure runs off the GUI thread).
#pragma once

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace velmora {

template <typename Answer, typename Record> class AnswerQueue {
public:
    void Enable(bool on) {
        std::lock_guard lock(m_mutex);
        m_enabled = on;
    }
    bool IsEnabled() const {
        std::lock_guard lock(m_mutex);
        return m_enabled;
    }
    void Prepare(Answer answer) {
        std::lock_guard lock(m_mutex);
        m_answers.push_back(std::move(answer));
    }
    int PreparedCount() const {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(m_answers.size());
    }
    // The next prepared answer into *answer (left as it is when none is waiting, so the
    // caller's default stands); true when one was prepared. `record` is made from the answer
    // and kept.
    template <typename MakeRecord> bool Next(Answer* answer, MakeRecord&& makeRecord) {
        std::lock_guard lock(m_mutex);
        const bool prepared = !m_answers.empty();
        if (prepared) {
            *answer = std::move(m_answers.front());
            m_answers.pop_front();
        }
        m_records.push_back(makeRecord(*answer, prepared));
        return prepared;
    }
    // The records since the last call, oldest first.
    std::vector<Record> TakeRecords() {
        std::lock_guard lock(m_mutex);
        std::vector<Record> records;
        records.swap(m_records);
        return records;
    }
    // Forgets prepared answers and records; the seam stays enabled or not.
    void Reset() {
        std::lock_guard lock(m_mutex);
        m_answers.clear();
        m_records.clear();
    }

private:
    mutable std::mutex m_mutex;
    bool m_enabled = false;
    std::deque<Answer> m_answers;
    std::vector<Record> m_records;
};

} // namespace velmora
