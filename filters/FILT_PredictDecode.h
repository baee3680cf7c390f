// Undoes the TIFF (2) and PNG (10 to 15) predictors row by row; Predictor 1 passes rows through.
#pragma once

#include "FILT_FilterBuffer.h"
#include "FILT_PredictBase.h"

class FILT_PredictDecode : public FILT_PredictBase {
public:
    FILT_PredictDecode();

    const char* Name() const override;
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) override;
    void Initialize();

private:
    enum State { START = 0, BEGIN_ROW = 1, GATHER_ROW = 2, DELIVER_ROW = 3, DONE = 4 };

    // False when the input ran out before a whole row arrived.
    bool BeginRow(FILT_FilterBuffer& inBuf);
    void DecodeRow();
    void RowDelivered();

    int m_state;
    int m_pngTag;
    unsigned char* m_decodedRow;
    unsigned char* m_previousRow;
    FILT_FilterBuffer m_rawBuffer;     // collects the raw row
    FILT_FilterBuffer m_decodedBuffer; // hands the decoded row out
};
