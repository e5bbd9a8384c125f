// ---- The reach of the selected defence, drawn for 175 points and scaled by the game ----

part reach
    range stay life=2 size=364.6 swirl=5 fade=0.9,0.7,0.9
    dot ring=175,175 orbit=9 arms=3 rate=30 life=0.4 size=7 grow=1,0.2 fade=1,0

effect fanwei
    reach

// The inner ring is the 160 points, of a reach of 400, within which a cannon cannot fire.
effect fanweipao
    reach
    range stay life=2 size=145.8 swirl=-12 colour=ff4a38

// ---- Statues: motes above, a mark on the ground below ----

part halo
    twinkles ring=38,28 rate=5 life=1.6 speed=26~44 size=12~20

part halo_ground
    ground_mark stay life=3 size=124 swirl=25 grow=1 fade=0.5,0.85,0.5

effect guanghuangong
    halo colour=ffb090
effect guanghuangong_di
    halo_ground colour=ff5a3c
effect guanghuanbao
    halo colour=b8ecff
effect guanghuanbao_di
    halo_ground colour=48c0ff
effect guanghuanjin
    halo colour=fff0a0
effect guanghuanjin_di
    halo_ground colour=ffcc30

// ---- Buildings at work ----

part chimney_smoke
    puff rate=3.5 life=2.2 aim=-8~12 speed=17~23 wind=5 size=22~30 angle=0~360 spin=-25~25 grow=0.4,0.9,1.2,1.4 fade=0,0.75,0.55,0.3,0.15,0 colour=d8d4d0,f4f4f4

effect tieguan
    chimney_smoke at=3,92

effect base
    twinkles at=0,70 disc=64,44 rate=2 life=1.2 speed=6 size=14~22 colour=fff6c8

part experiment
    glow add stay at=0,58 life=1.4 size=90 fade=0.15,0.5,0.15
    bubble at=0,62 disc=22,10 rate=5 life=1.5 aim=-15~15 speed=24~42 size=8~15 grow=0.4,1,1.1 fade=0,1,1,0

effect barracks
    experiment colour=70ffd8
effect barracks2
    experiment colour=80d8ff scale=1.15
    lightning at=0,78 disc=20,10 rate=2.5 size=32 angle=0~360

part drill
    chevron at=0,56 disc=34,16 rate=2.5 life=1.3 speed=30~38 size=19~24 fade=0,1,1,0

effect bingying
    drill colour=ffe070
effect bingying2
    drill colour=ffc838 scale=1.15
    twinkles at=0,60 disc=44,24 rate=3 speed=20 size=10~16 colour=fff6c8

// ---- Work that has been finished ----

part promotion
    beam add at=0,80 life=0.9 size=230 stretch=0.9,1 fade=0,0.55,0.4,0.2,0 colour=ffd860
    chevron ring=54,36 rate=18 time=0.5 life=0.8 speed=110~180 size=20~28 fade=0,1,1,0 colour=ffdc48
    twinkles at=0,30 disc=60,40 count=20 life=1.1 aim=-45~45 speed=70~220 drag=2 size=18~32 colour=ffffff,ffe070
    flash at=0,36 size=200

part promotion_ground
    ground_mark size=220 colour=ffd848
    ripple size=290 colour=fff4b8

effect shengji
    promotion
effect shengji_di
    promotion_ground
effect shengjiqiang
    promotion scale=0.45
effect shengjiqiang_di
    promotion_ground scale=0.4

effect yanjiu
    beam add at=0,90 life=1 size=220 stretch=0.7,1 fade=0,0.8,0.6,0.3,0 colour=58d8ff
    ripple at=0,50 rate=5 time=0.65 speed=70 size=150 stretch=1,0.45 colour=a8f0ff
    bubble at=0,50 disc=36,20 count=12 life=1.1 aim=-35~35 speed=60~170 drag=1.5 size=10~20 fade=1,1,1,0 colour=90ffe8
    twinkles at=0,60 count=14 life=1 aim=0~360 speed=60~190 drag=2.5 size=18~28 colour=ffffff,90e0ff

effect zhangai
    dust_ring scale=0.7
    puff at=0,20 disc=20,16 count=7 life=0.7 aim=-80~80 speed=30~80 drag=3 size=34~50 angle=0~360 grow=0.6,1.1,1.2 fade=1,0.8,0 colour=f0e8d8
    debris at=0,12 count=7 scale=0.8 colour=a08868
    leaf at=0,26 count=10 life=1.1 aim=-70~70 speed=90~190 drag=2.5 gravity=170 size=11~16 angle=0~360 spin=-300~300 fade=1,1,1,0 colour=8ad048

// The game shows the number of gems a second later.
effect baoshi
    rays at=0,34 delay=0.3 life=1.1 size=130 spin=60 grow=0.3,1,1,1 fade=0,0.9,0.8,0 colour=d8ffc8
    gem at=0,24 delay=0.3 count=5 life=1 aim=-28~28 speed=170~240 gravity=400 size=20~26 angle=-25~25 spin=-80~80 fade=1,1,1,1,0 colour=70ff88
    twinkles at=0,50 disc=44,40 delay=0.3 rate=16 time=0.7 life=0.5
