-- Installation data of cominfo.jdb, loaded once into a new data folder.
-- System favourite folders; folders the user creates get imageindex 2.
INSERT INTO fav (id, name, parentid, imageindex) VALUES
    (1, '我的客户', 0, 1),
    (2, '意向客户', 0, 1),
    (3, '合作伙伴', 0, 1),
    (4, '供应商', 0, 1),
    (5, '待跟进', 0, 1);

-- A new data folder already has the current schema.
INSERT INTO XTCS (CSMC, ZFCS) VALUES ('SoftVer', '3.7');
