#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Korvane::Puzzles::Numbers
{
    // Hands out single blocks of T from a small per-thread list of blocks given back before,
    // so the steps of an action (made and dropped by the thousand) reuse their memory instead
    // of going to the heap every time. Objects are still made and destroyed as usual; only
    // the memory is kept. A block freed on another thread joins that thread's list.
    template <typename T>
    class StepAllocator
    {
    public:
        using value_type = T;

        StepAllocator() = default;
        template <typename U>
        StepAllocator(const StepAllocator<U>&) noexcept
        {
        }

        T* allocate(std::size_t n)
        {
            if (List* spare = Spare(); n == 1 && spare != nullptr && !spare->blocks.empty())
            {
                void* block = spare->blocks.back();
                spare->blocks.pop_back();
                return static_cast<T*>(block);
            }
            return static_cast<T*>(::operator new(n * sizeof(T)));
        }

        void deallocate(T* block, std::size_t n) noexcept
        {
            if (List* spare = Spare(); n == 1 && spare != nullptr && spare->blocks.size() < Kept)
            {
                // The list reserved room for Kept blocks when it was made: no throw here.
                spare->blocks.push_back(block);
                return;
            }
            ::operator delete(block);
        }

        template <typename U>
        friend bool operator==(const StepAllocator&, const StepAllocator<U>&) noexcept
        {
            return true;
        }

    private:
        static constexpr std::size_t Kept = 16;

        struct List
        {
            std::vector<void*> blocks;
            List() { blocks.reserve(Kept); }
            ~List()
            {
                for (void* block : blocks)
                {
                    ::operator delete(block);
                }
                Closed() = true;
            }
        };

        // Set when the thread's list is gone: a step that outlives it (held by an object
        // destroyed after the thread's own) goes straight back to the heap.
        static bool& Closed()
        {
            thread_local bool closed = false;
            return closed;
        }

        // Nothing once the thread's list is gone.
        static List* Spare()
        {
            if (Closed())
            {
                return nullptr;
            }
            thread_local List list;
            return &list;
        }
    };

    // A step made with its control block in one reused allocation.
    template <typename TStep, typename... TArgs>
    std::shared_ptr<TStep> NewStep(TArgs&&... args)
    {
        return std::allocate_shared<TStep>(StepAllocator<TStep>{}, std::forward<TArgs>(args)...);
    }
}
