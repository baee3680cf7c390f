// The one lock around the handler fields of the globals. This base does nothing; the Windows
// build uses iGLIB_GlobalsPlatformMutex instead.
#pragma once

class iGLIB_GlobalsMutex {
public:
    // Holds the mutex from construction to destruction.
    class Guard {
    public:
        explicit Guard(iGLIB_GlobalsMutex* mutex);
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        iGLIB_GlobalsMutex* m_mutex;
    };

    iGLIB_GlobalsMutex() = default;
    virtual ~iGLIB_GlobalsMutex();
    iGLIB_GlobalsMutex(const iGLIB_GlobalsMutex&) = delete;
    iGLIB_GlobalsMutex& operator=(const iGLIB_GlobalsMutex&) = delete;

    virtual void Acquire();
    virtual void Release();
};
