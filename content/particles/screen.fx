// ---- Weather, around the centre of the 800 by 480 window. Particles appear all over it, so it is full at once. ----

// Sunbeams and drifting dust
effect changjing_guang
    beam add at=110,90 box=640,40 rate=0.9 life=5 size=520~640 stretch=0.2,1 angle=208 fade=0,0.1,0.1,0 colour=fff0b8
    dot box=840,500 rate=9 life=4 aim=70~110 speed=12~34 size=3~6 fade=0,0.8,0.8,0 colour=fff8d8

// Embers and ash
effect changjing_huo
    glow add at=0,-30 box=840,500 rate=18 life=3 aim=-20~35 speed=24~64 wind=6 size=8~18 grow=1,1,0.5 fade=0,1,0.7,1,0 colour=ffd060,ff7020,ff4010
    shard box=840,500 rate=5 life=4 aim=110~160 speed=14~30 size=3~6 spin=-120~120 fade=0,0.6,0.6,0 colour=a09890

// Snow, far and near
effect changjing_xue
    flake at=20,60 box=880,560 rate=30 life=3.5 aim=180~205 speed=30~52 size=7~10 angle=0~60 fade=0,0.9,0.9,0.9,0.9,0
    flake at=30,90 box=880,560 rate=12 life=3 aim=180~210 speed=62~96 size=13~19 spin=-60~60 fade=0,1,1,1,1,0

// Sea mist and spray
effect changjing_hai
    mist box=800,480 rate=0.8 life=7 aim=85~95 speed=14~24 size=180~260 stretch=1.4,0.6 fade=0,0.16,0.16,0 colour=f0fcff
    bubble box=840,500 rate=5 life=4 aim=-10~40 speed=14~32 size=7~16 fade=0,0.7,0.7,0.7,0 colour=e0f8ff

// ---- Panels ----

// On the button that finishes production at once
effect ann1
    glow add stay life=1.4 size=130 stretch=1.2,0.55 fade=0.05,0.3,0.05 colour=fff0a0
    twinkles box=100,40 rate=6 life=0.7 size=12~20 colour=fffbe0

// On the task button while a reward waits
effect zhuzianrw960
    wave rate=1 life=1 size=100 grow=0.55,0.85,1 fade=0,0.9,0 colour=ffe060
    glow ring=31,31 orbit=1.6 arms=2 rate=30 life=0.4 size=20 grow=1,0.3 fade=1,0.8,0 colour=ffffff,ffd040

// A task's reward is claimed. The game enlarges it by half.
part confetti
    leaf count=12 life=1.5 aim=-70~70 speed=140~340 drag=2.4 gravity=190 size=8~12 angle=0~360 spin=-420~420 fade=1,1,1,1,0

effect renwuwancheng
    rays life=1.3 size=260 spin=40 grow=0.2,1,1,1,1 fade=1,0.9,0.7,0 colour=ffe070
    wave life=0.6 size=250 grow=0.1,0.7,0.9,1 fade=1,0.8,0 colour=fff6c8
    confetti colour=ff5a50
    confetti colour=50c8ff
    confetti colour=ffd838
    twinkles count=20 life=1.1 aim=0~360 speed=90~300 drag=2.5 size=16~28 colour=ffffff,ffe070
    flash size=200 life=0.4

// At the feet of a hero who gains a level
effect shengji_yx
    ripple size=220 stretch=1,0.4 colour=ffe070
    promotion
