// Applies the TIFF (2) or a PNG (10 to 15) predictor row by row; Predictor 15 picks the PNG
// algorithm of least cost for every row.
#pragma once

#include "FILT_FilterBuffer.h"
#include "FILT_PredictBase.h"

class FILT_PredictEncode : public FILT_PredictBase {
public:
    FILT_PredictEncode();

    const char* Name() const override;
    void ProcessBytes(FILT_FilterBuffer& inBuf, FILT_FilterBuffer& outBuf) override;
    void Initialize();

private:
    enum State { START = 0, GATHER_ROW = 1, WRITE_TAG = 2, DELIVER_ROW = 3, DONE = 4 };
    enum { CANDIDATES = 4 };

    void EncodeRow();
    int ChooseOptimumRow(unsigned int n);
    void RowDelivered();

    int m_state;
    int m_pngTag;
    unsigned char* m_inputRow;
    unsigned char* m_previousRow;
    unsigned char* m_outputRows[CANDIDATES]; // Sub, Up, Average, Paeth
    FILT_FilterBuffer m_inputBuffer;         // collects the input row
    FILT_FilterBuffer m_outputBuffer;        // hands the chosen output row out
};
